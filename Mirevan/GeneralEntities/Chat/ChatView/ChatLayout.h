#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItemDisplayManager.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItemProtocol.h>

#include <UI/Collection/UICollectionViewLayout.h>

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace mirevan {

// Gap after a row and its side insets.
struct ChatItemLayoutMetrics {
    double spacing = 0;
    double leadingInset = 0;
    double trailingInset = 0;
    friend bool operator==(const ChatItemLayoutMetrics&, const ChatItemLayoutMetrics&) = default;
};

// What the chat layout reads of the rows (section 0); the chat screen answers it.
class ChatCollectionViewLayoutDelegate {
public:
    virtual ~ChatCollectionViewLayoutDelegate() = default;
    virtual ChatItemLayoutMetrics itemLayoutMetrics(platform::ui::IndexPath indexPath) = 0;
    // 0 for a row without an item.
    virtual double itemHeight(platform::ui::IndexPath indexPath, platform::gfx::Size fitting) = 0;
    virtual ChatItemDisplayManager::AppearanceBlock itemAppearanceBlock(
        platform::ui::IndexPath indexPath) = 0;
    virtual std::optional<ChatItemType> itemType(platform::ui::IndexPath indexPath) = 0;
};

namespace Chat {

// The attributes of one chat row: its kind and the block that shapes its appearance.
class LayoutAttributes : public platform::ui::UICollectionViewLayoutAttributes {
public:
    static std::shared_ptr<LayoutAttributes> forCell(platform::ui::IndexPath indexPath);
    LayoutAttributes() = default;
    std::shared_ptr<platform::ui::UICollectionViewLayoutAttributes> copy() const override;

    std::optional<ChatItemType> itemType;
    ChatItemDisplayManager::AppearanceBlock appearanceBlock;

protected:
    LayoutAttributes(const LayoutAttributes&) = default;
};

// Stacks the rows of the chat top-down over the full width less a leading inset, each as tall as its
// display manager measures it. Deleted rows fade out, inserted ones appear without a fade, and a bot
// message that replaces the typing row grows out of the row's old place. Main thread only.
class Layout final : public platform::ui::UICollectionViewLayout {
public:
    std::weak_ptr<ChatCollectionViewLayoutDelegate> delegate;

    void invalidateLayout() override;
    bool shouldInvalidateLayoutForBoundsChange(platform::gfx::Rect newBounds) const override;
    void prepare() override;
    platform::gfx::Size collectionViewContentSize() const override { return contentSize_; }
    std::vector<platform::ui::LayoutAttributesPtr> layoutAttributesForElements(
        platform::gfx::Rect rect) const override;
    platform::ui::LayoutAttributesPtr layoutAttributesForItem(
        platform::ui::IndexPath indexPath) const override;

    void prepareForCollectionViewUpdates(
        const std::vector<platform::ui::UICollectionViewUpdateItem>& items) override;
    void finalizeCollectionViewUpdates() override;
    platform::ui::LayoutAttributesPtr initialLayoutAttributesForAppearingItem(
        platform::ui::IndexPath indexPath) const override;
    platform::ui::LayoutAttributesPtr finalLayoutAttributesForDisappearingItem(
        platform::ui::IndexPath indexPath) const override;

    const std::vector<std::shared_ptr<LayoutAttributes>>& cachedAttributes() const {
        return cachedAttributes_;
    }

private:
    struct TransitionContext {
        std::vector<std::shared_ptr<LayoutAttributes>> attributesBeforeUpdate;
        std::unordered_set<platform::ui::IndexPath> deletedIndexPaths;
        std::unordered_set<platform::ui::IndexPath> insertedIndexPaths;
        std::optional<platform::ui::IndexPath> lastInsertedBotMessagePath;
        std::shared_ptr<LayoutAttributes> typingItemAttributes;
    };

    platform::gfx::Size contentSize_;
    std::optional<double> layoutCalculatedWidth_;
    std::vector<std::shared_ptr<LayoutAttributes>> cachedAttributes_;
    std::optional<TransitionContext> transitionContext_;
    bool layoutInvalidated_ = true;
};

}  // namespace Chat
}  // namespace mirevan
