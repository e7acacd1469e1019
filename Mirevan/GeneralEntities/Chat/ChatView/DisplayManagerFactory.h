#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatView/BaseItemDisplayManager.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ChatRowCells.h>

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace mirevan::Chat {

namespace DialogMessage {
class DisplayManager final : public BaseItemDisplayManager<Model, MessageCell> {
public:
    using BaseItemDisplayManager::BaseItemDisplayManager;

protected:
    void fill(MessageCell& cell, const Model& model) override { cell.show(model); }
};
}  // namespace DialogMessage

namespace ServiceMessage {
class DisplayManager final : public BaseItemDisplayManager<Model, Cell> {
public:
    using BaseItemDisplayManager::BaseItemDisplayManager;

protected:
    void fill(ServiceMessage::Cell& cell, const Model& model) override;
};
}  // namespace ServiceMessage

namespace DateSeparator {
// Draws its date in the service-line cell.
class DisplayManager final : public BaseItemDisplayManager<Model, ServiceMessage::Cell> {
public:
    using BaseItemDisplayManager::BaseItemDisplayManager;

protected:
    void fill(ServiceMessage::Cell& cell, const Model& model) override;
};
}  // namespace DateSeparator

namespace TypingIndicator {
class DisplayManager final : public BaseItemDisplayManager<Model, Cell> {
public:
    using BaseItemDisplayManager::BaseItemDisplayManager;

protected:
    void fill(TypingIndicator::Cell&, const Model&) override {}
};
}  // namespace TypingIndicator

namespace MessageControl {
class DisplayManager final : public BaseItemDisplayManager<Model, Cell> {
public:
    using BaseItemDisplayManager::BaseItemDisplayManager;
    AppearanceBlock appearanceBlock() const override;

protected:
    void fill(MessageControl::Cell&, const Model&) override {}
};
}  // namespace MessageControl

// Makes the display manager of every row of one chat screen and keeps what rows share: one sizing
// cell per cell class and the one display manager of the typing row. Main thread.
class DisplayManagerFactory final : public ChatItemDisplayManagerFactory {
public:
    // Registers the cells of every kind of row in the chat's list.
    static void registerCells(platform::ui::UICollectionView& collectionView);

    std::shared_ptr<ChatItemDisplayManager> makeDialogMessage(const ChatItemPtr& item) override;
    std::shared_ptr<ChatItemDisplayManager> makeMessageControl(const ChatItemPtr& item) override;
    std::shared_ptr<ChatItemDisplayManager> makeServiceMessage(const ChatItemPtr& item) override;
    std::shared_ptr<ChatItemDisplayManager> makeDateSeparator(const ChatItemPtr& item) override;
    std::shared_ptr<ChatItemDisplayManager> typingIndicator() override;

    template <class CellType>
    std::shared_ptr<CellType> sizingCell() {
        auto& cell = sizingCells_[std::type_index(typeid(CellType))];
        if (!cell) cell = std::make_shared<CellType>();
        return std::static_pointer_cast<CellType>(cell);
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<platform::ui::UICollectionViewCell>> sizingCells_;
    std::shared_ptr<TypingIndicator::DisplayManager> typingItemDisplayManager_;
};

}  // namespace mirevan::Chat
