#include <Mirevan/GeneralEntities/Chat/ChatView/DisplayManagerFactory.h>

#include <Mirevan/GeneralEntities/Chat/MessageMediaPreviewService.h>
#include <Mirevan/Utilities/Categories/DateDisplayFormats.h>

#include <Runtime/Guard.h>

#include <UI/Kit/Transform3D.h>
#include <UI/Kit/UIView.h>

#include <variant>

namespace mirevan::Chat {

namespace DialogMessage {

namespace {
namespace DialogRowText {
// What stands in a bubble whose own content view is not built yet.
std::string placeholder(const Model::Content& content) {
    return std::holds_alternative<ImageContentModel>(content) ? "Photo" : "Voice message";
}
}  // namespace DialogRowText
}  // namespace

DisplayManager::DisplayManager(ChatItemPtr item, std::shared_ptr<MessageCell> sizingCell,
                               std::weak_ptr<ChatMessageItemDelegate> delegate,
                               std::shared_ptr<MessageMediaPreviewService> mediaPreviewService)
    : BaseItemDisplayManager(std::move(item), std::move(sizingCell)),
      delegate_(std::move(delegate)),
      mediaPreviewService_(std::move(mediaPreviewService)) {}

DisplayManager::~DisplayManager() {
    if (mediaPreviewLoad_) mediaPreviewLoad_->dispose();
}

void DisplayManager::loadMediaPreviewIfNeeded(const TextContentModel& text, const Model& model) {
    if (!mediaPreviewService_ || text.mediaPreview || mediaPreviewLoading_) return;
    if (text.attributedText.links.empty()) return;
    const auto url = text.attributedText.links.front().url;
    auto service = mediaPreviewService_;
    auto attach = [service, id = model.id, url](const std::string& key) {
        return service->attachPreview(key, id, url);
    };
    auto load = service->loadPreview(url).flatMap(platform::FlattenStrategy::latest, attach);
    using Event = platform::Event<std::string, platform::ErrorObject>;
    mediaPreviewLoading_ = true;
    auto ended = platform::guard(weak_from_this(), [](DisplayManager& self, const Event& event) {
        if (!event.isTerminating()) return;
        self.mediaPreviewLoading_ = false;
        self.mediaPreviewLoad_.reset();
    });
    auto running = load.start(std::move(ended));
    // A stored preview answers at once: the load may already be over.
    if (mediaPreviewLoading_) mediaPreviewLoad_ = std::move(running);
}

void DisplayManager::configure(Cell& cell, const ChatItemPtr& item) {
    auto* messageCell = dynamic_cast<MessageCell*>(&cell);
    const auto* next = chatItemModel<Model>(item);
    if (messageCell && next) playChanges(*messageCell, model(), *next);
    BaseItemDisplayManager::configure(cell, item);
}

void DisplayManager::prepare(MessageCell& cell, bool isSizing) {
    configureCell(cell, model(), isSizing);
}

void DisplayManager::fill(MessageCell& cell, const Model& model) {
    configureCell(cell, model, false);
}

void DisplayManager::configureCell(MessageCell& cell, const Model& model, bool isSizing) {
    cell.setDelegate(weak_from_this());
    cell.configure(model);
    auto view = std::dynamic_pointer_cast<TextContentView>(cell.messageContentView());
    if (!view) view = std::make_shared<TextContentView>();
    view->setDelegate(weak_from_this());
    if (const auto* text = std::get_if<TextContentModel>(&model.content)) {
        // Measuring starts no load.
        if (!isSizing) loadMediaPreviewIfNeeded(*text, model);
        view->configure({attributedString(text->attributedText), text->tagString});
    } else
        view->configure(
            {platform::ui::NSAttributedString(DialogRowText::placeholder(model.content)), std::nullopt});
    cell.setContentView(view);
}

void DisplayManager::playChanges(MessageCell& cell, const Model& shown, const Model& next) {
    if (shown.rememberedMemoryItemId.has_value() != next.rememberedMemoryItemId.has_value())
        cell.setRemembered(next.rememberedMemoryItemId.has_value(), next.author);
    if (!next.reaction) {
        cell.hideReaction(true);
        return;
    }
    const bool wasHidden = cell.reactionView().isHidden();
    cell.showReaction(*next.reaction);
    if (!wasHidden) return;
    // The badge pops in from almost nothing.
    const std::weak_ptr<ReactionView> badge =
        std::static_pointer_cast<ReactionView>(cell.reactionView().shared_from_this());
    cell.reactionView().layer().setTransform(platform::ui::CATransform3D::scale(0.05, 0.05));
    platform::ui::UIView::animate(0.4, 0, 0.6, 2.0, platform::ui::UIViewAnimationOptions::none, [badge] {
        if (auto b = badge.lock()) b->layer().setTransform(platform::ui::CATransform3D::identity());
    });
}

void DisplayManager::bubbleTapped() {
    if (auto delegate = delegate_.lock()) delegate->messageTapped(*this);
}
void DisplayManager::reactionBadgeTapped() {
    if (auto delegate = delegate_.lock()) delegate->reactionBadgeTapped(*this);
}
void DisplayManager::contentTapped() {
    if (auto delegate = delegate_.lock()) delegate->messageTapped(*this);
}
void DisplayManager::contentLongPressed() {
    if (auto delegate = delegate_.lock()) delegate->showMessageMenu(*this);
}
void DisplayManager::linkTapped(const platform::URL& url) {
    if (auto delegate = delegate_.lock()) delegate->openLink(url);
}

}  // namespace DialogMessage

void ServiceMessage::DisplayManager::fill(ServiceMessage::Cell& cell, const Model& model) {
    cell.label().setTextAlignment(platform::ui::NSTextAlignment::center);
    cell.label().setText(model.text);
}

void DateSeparator::DisplayManager::fill(ServiceMessage::Cell& cell, const Model& model) {
    cell.label().setTextAlignment(platform::ui::NSTextAlignment::left);
    cell.label().setText(monthDayString(model.date));
}

MessageControl::DisplayManager::DisplayManager(ChatItemPtr item,
                                               std::shared_ptr<MessageControl::Cell> sizingCell,
                                               std::weak_ptr<ChatMessageItemDelegate> delegate)
    : BaseItemDisplayManager(std::move(item), std::move(sizingCell)), delegate_(std::move(delegate)) {}

void MessageControl::DisplayManager::fill(MessageControl::Cell& cell, const Model& model) {
    cell.reactionView().setDelegate(weak_from_this());
    cell.align(model.messageAuthor);
    cell.update(model);
}

void MessageControl::DisplayManager::configure(ChatItemDisplayManager::Cell& cell, const ChatItemPtr& item) {
    const auto* next = chatItemModel<Model>(item);
    auto* row = dynamic_cast<MessageControl::Cell*>(&cell);
    if (!row || !next || *next == model()) return BaseItemDisplayManager::configure(cell, item);
    platform::ui::UIView::animate(0.3, [row, next = *next] { row->update(next); });
    BaseItemDisplayManager::configure(cell, item);
}

void MessageControl::DisplayManager::reactionTapped(std::int64_t reaction) {
    if (auto delegate = delegate_.lock()) delegate->reactionSelected(reaction, model().messageServerId);
}

// The reaction picker comes with the message menu, which is not built yet.
void MessageControl::DisplayManager::reactionPickerRequested() {}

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
    return std::make_shared<DialogMessage::DisplayManager>(item, sizingCell<DialogMessage::MessageCell>(),
                                                           messageItemDelegate, mediaPreviewService);
}
std::shared_ptr<ChatItemDisplayManager> DisplayManagerFactory::makeMessageControl(const ChatItemPtr& item) {
    return std::make_shared<MessageControl::DisplayManager>(item, sizingCell<MessageControl::Cell>(),
                                                            messageItemDelegate);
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
