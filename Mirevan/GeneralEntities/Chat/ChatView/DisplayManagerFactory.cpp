#include <Mirevan/GeneralEntities/Chat/ChatView/DisplayManagerFactory.h>

#include <Mirevan/Utilities/Categories/DateDisplayFormats.h>

#include <UI/Kit/Transform3D.h>

namespace mirevan::Chat {

void ServiceMessage::DisplayManager::fill(ServiceMessage::Cell& cell, const Model& model) {
    cell.label().setTextAlignment(platform::ui::NSTextAlignment::center);
    cell.label().setText(model.text);
}

void DateSeparator::DisplayManager::fill(ServiceMessage::Cell& cell, const Model& model) {
    cell.label().setTextAlignment(platform::ui::NSTextAlignment::left);
    cell.label().setText(monthDayString(model.date));
}

ChatItemDisplayManager::AppearanceBlock MessageControl::DisplayManager::appearanceBlock() const {
    // The row slides from behind its message while it fades in, and back behind it as it goes.
    return [](platform::ui::UICollectionViewLayoutAttributes& attributes, bool) {
        attributes.zIndex = -1;
        attributes.transform3D = platform::ui::CATransform3D::translation(0, 0, -1);
        auto center = attributes.center();
        center.y -= 50;
        attributes.setCenter(center);
        attributes.alpha = 0;
    };
}

void DisplayManagerFactory::registerCells(platform::ui::UICollectionView& collectionView) {
    DialogMessage::DisplayManager::registerCell(collectionView);
    MessageControl::DisplayManager::registerCell(collectionView);
    ServiceMessage::DisplayManager::registerCell(collectionView);
    TypingIndicator::DisplayManager::registerCell(collectionView);
}

std::shared_ptr<ChatItemDisplayManager> DisplayManagerFactory::makeDialogMessage(const ChatItemPtr& item) {
    return std::make_shared<DialogMessage::DisplayManager>(item, sizingCell<DialogMessage::MessageCell>());
}
std::shared_ptr<ChatItemDisplayManager> DisplayManagerFactory::makeMessageControl(const ChatItemPtr& item) {
    return std::make_shared<MessageControl::DisplayManager>(item, sizingCell<MessageControl::Cell>());
}
std::shared_ptr<ChatItemDisplayManager> DisplayManagerFactory::makeServiceMessage(const ChatItemPtr& item) {
    return std::make_shared<ServiceMessage::DisplayManager>(item, sizingCell<ServiceMessage::Cell>());
}
std::shared_ptr<ChatItemDisplayManager> DisplayManagerFactory::makeDateSeparator(const ChatItemPtr& item) {
    return std::make_shared<DateSeparator::DisplayManager>(item, sizingCell<ServiceMessage::Cell>());
}
std::shared_ptr<ChatItemDisplayManager> DisplayManagerFactory::typingIndicator() {
    if (!typingItemDisplayManager_)
        typingItemDisplayManager_ = std::make_shared<TypingIndicator::DisplayManager>(
            makeChatItem(TypingIndicator::Model{}), sizingCell<TypingIndicator::Cell>());
    return typingItemDisplayManager_;
}

}  // namespace mirevan::Chat
