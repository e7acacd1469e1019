#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItemProtocol.h>

#include <Graphics/Rect.h>
#include <Runtime/Task.h>
#include <UI/Collection/IndexPath.h>

#include <functional>
#include <memory>

namespace platform::ui {
class UICollectionView;
class UICollectionViewCell;
class UICollectionViewLayoutAttributes;
}  // namespace platform::ui

namespace mirevan {

// Renders and measures the row of one item: it dequeues and fills the row's cell, measures its height
// and hears when the cell shows and goes. It keeps the item it was last given. Main thread only.
class ChatItemDisplayManager {
public:
    using Cell = platform::ui::UICollectionViewCell;
    // Adjusts a row's attributes where it appears (true) or disappears (false).
    using AppearanceBlock =
        std::function<void(platform::ui::UICollectionViewLayoutAttributes&, bool appearing)>;

    virtual ~ChatItemDisplayManager() = default;

    virtual AppearanceBlock appearanceBlock() const { return {}; }
    virtual std::shared_ptr<Cell> cell(platform::ui::UICollectionView& collectionView,
                                       platform::ui::IndexPath indexPath) = 0;
    // Stores a new item: the next measurement and configuration use it.
    virtual void update(const ChatItemPtr& item) = 0;
    // The held item and `item` have equal layout hashes.
    virtual bool hasSameLayout(const ChatItemProtocol& item) const = 0;
    // Fills `cell` with `item` and stores the item.
    virtual void configure(Cell& cell, const ChatItemPtr& item) = 0;
    // Before and after a changed row's content is applied; `cell` is null for a row not on screen.
    virtual platform::Task<void> willUpdateContent(std::shared_ptr<Cell> cell, ChatItemPtr item) {
        (void)cell;
        (void)item;
        co_return;
    }
    virtual platform::Task<void> didUpdateContent(std::shared_ptr<Cell> cell) {
        (void)cell;
        co_return;
    }
    // The row's height for a fitting size (row width, list height).
    virtual double height(platform::gfx::Size fitting) = 0;
    virtual void willDisplay(Cell& cell) { (void)cell; }
    virtual void didEndDisplaying(Cell& cell) { (void)cell; }

    virtual const ChatItemPtr& item() const = 0;
};

namespace Chat {
namespace DialogMessage {
struct Model;
}
namespace ServiceMessage {
struct Model;
}
namespace DateSeparator {
struct Model;
}
namespace MessageControl {
struct Model;
}
}  // namespace Chat

// Makes the display manager of each kind of row; an item calls the maker of its own kind.
class ChatItemDisplayManagerFactory {
public:
    virtual ~ChatItemDisplayManagerFactory() = default;
    virtual std::shared_ptr<ChatItemDisplayManager> makeDialogMessage(const ChatItemPtr& item) = 0;
    virtual std::shared_ptr<ChatItemDisplayManager> makeMessageControl(const ChatItemPtr& item) = 0;
    virtual std::shared_ptr<ChatItemDisplayManager> makeServiceMessage(const ChatItemPtr& item) = 0;
    virtual std::shared_ptr<ChatItemDisplayManager> makeDateSeparator(const ChatItemPtr& item) = 0;
    // The one shared display manager of the typing row.
    virtual std::shared_ptr<ChatItemDisplayManager> typingIndicator() = 0;
};

}  // namespace mirevan
