#include <Mirevan/GeneralEntities/Chat/ChatView/ChatLayout.h>

#include <UI/Collection/UICollectionView.h>

#include <algorithm>

namespace mirevan::Chat {

using platform::gfx::Rect;
using platform::ui::IndexPath;
using platform::ui::LayoutAttributesPtr;

std::shared_ptr<LayoutAttributes> LayoutAttributes::forCell(IndexPath indexPath) {
    auto attributes = std::make_shared<LayoutAttributes>();
    attributes->indexPath = indexPath;
    return attributes;
}

std::shared_ptr<platform::ui::UICollectionViewLayoutAttributes> LayoutAttributes::copy() const {
    return std::shared_ptr<LayoutAttributes>(new LayoutAttributes(*this));
}

void Layout::invalidateLayout() {
    UICollectionViewLayout::invalidateLayout();
    layoutInvalidated_ = true;
}

bool Layout::shouldInvalidateLayoutForBoundsChange(Rect newBounds) const {
    return !layoutCalculatedWidth_ || *layoutCalculatedWidth_ != newBounds.width();
}

void Layout::prepare() {
    UICollectionViewLayout::prepare();
    auto* view = collectionView();
    auto rows = delegate.lock();
    if (!view || view->numberOfSections() < 1 || !layoutInvalidated_ || !rows) return;

    TransitionContext context;
    context.attributesBeforeUpdate = std::move(cachedAttributes_);
    transitionContext_ = std::move(context);
    cachedAttributes_.clear();

    const double width = view->bounds().width();
    const double height = view->bounds().height();
    const int count = view->numberOfItems(0);
    cachedAttributes_.reserve(static_cast<std::size_t>(count));
    double y = 0;
    for (int row = 0; row < count; ++row) {
        const IndexPath path{0, row};
        const auto metrics = rows->itemLayoutMetrics(path);
        const double itemWidth = width - metrics.leadingInset - metrics.trailingInset;
        const double itemHeight = rows->itemHeight(path, {itemWidth, height});
        auto attributes = LayoutAttributes::forCell(path);
        attributes->frame = Rect{metrics.leadingInset, y, itemWidth, itemHeight};
        attributes->appearanceBlock = rows->itemAppearanceBlock(path);
        attributes->itemType = rows->itemType(path);
        cachedAttributes_.push_back(std::move(attributes));
        y += metrics.spacing + itemHeight;
    }
    contentSize_ = {width, y};
    layoutCalculatedWidth_ = width;
    layoutInvalidated_ = false;
}

std::vector<LayoutAttributesPtr> Layout::layoutAttributesForElements(Rect rect) const {
    std::vector<LayoutAttributesPtr> found;
    if (cachedAttributes_.empty()) return found;
    long low = 0, high = static_cast<long>(cachedAttributes_.size()) - 1;
    std::optional<long> hit;
    while (low <= high) {
        const long mid = (low + high) / 2;
        const auto& frame = cachedAttributes_[static_cast<std::size_t>(mid)]->frame;
        if (platform::ui::intersects(frame, rect)) {
            hit = mid;
            break;
        }
        if (frame.maxY() <= rect.minY())
            low = mid + 1;
        else
            high = mid - 1;
    }
    if (!hit) return found;
    for (long row = *hit - 1; row >= 0; --row) {
        const auto& attributes = cachedAttributes_[static_cast<std::size_t>(row)];
        if (attributes->frame.maxY() < rect.minY()) break;
        found.push_back(attributes);
    }
    for (auto row = static_cast<std::size_t>(*hit); row < cachedAttributes_.size(); ++row) {
        const auto& attributes = cachedAttributes_[row];
        if (attributes->frame.minY() > rect.maxY()) break;
        found.push_back(attributes);
    }
    return found;
}

LayoutAttributesPtr Layout::layoutAttributesForItem(IndexPath indexPath) const {
    if (indexPath.item < 0 || indexPath.item >= static_cast<int>(cachedAttributes_.size())) return nullptr;
    return cachedAttributes_[static_cast<std::size_t>(indexPath.item)];
}

void Layout::prepareForCollectionViewUpdates(
    const std::vector<platform::ui::UICollectionViewUpdateItem>& items) {
    UICollectionViewLayout::prepareForCollectionViewUpdates(items);
    using Action = platform::ui::UICollectionViewUpdateItem::Action;
    std::unordered_set<IndexPath> inserted, deleted;
    for (const auto& item : items) {
        if (item.isSection()) continue;
        if (item.action == Action::insert && item.indexPathAfterUpdate)
            inserted.insert(*item.indexPathAfterUpdate);
        if (item.action == Action::remove && item.indexPathBeforeUpdate)
            deleted.insert(*item.indexPathBeforeUpdate);
    }
    if (!transitionContext_) return;
    auto& context = *transitionContext_;
    context.insertedIndexPaths = inserted;
    context.deletedIndexPaths = deleted;
    context.typingItemAttributes = nullptr;
    for (const auto& path : deleted) {
        if (path.item < 0 || path.item >= static_cast<int>(context.attributesBeforeUpdate.size())) continue;
        const auto& before = context.attributesBeforeUpdate[static_cast<std::size_t>(path.item)];
        if (before->itemType == ChatItemType::typingIndicator) {
            context.typingItemAttributes = before;
            break;
        }
    }
    std::vector<IndexPath> sorted(inserted.begin(), inserted.end());
    std::sort(sorted.begin(), sorted.end());
    context.lastInsertedBotMessagePath.reset();
    for (const auto& path : sorted) {
        if (path.item < 0 || path.item >= static_cast<int>(cachedAttributes_.size())) continue;
        const auto& now = cachedAttributes_[static_cast<std::size_t>(path.item)];
        if (now->itemType == ChatItemType::botMessage) context.lastInsertedBotMessagePath = now->indexPath;
    }
}

LayoutAttributesPtr Layout::initialLayoutAttributesForAppearingItem(IndexPath indexPath) const {
    auto attributes = UICollectionViewLayout::initialLayoutAttributesForAppearingItem(indexPath);
    if (!attributes) return nullptr;
    attributes->alpha = 1;
    if (transitionContext_ && transitionContext_->insertedIndexPaths.contains(indexPath)) {
        if (auto* chat = dynamic_cast<LayoutAttributes*>(attributes.get()); chat && chat->appearanceBlock)
            chat->appearanceBlock(*attributes, true);
        if (indexPath == transitionContext_->lastInsertedBotMessagePath &&
            transitionContext_->typingItemAttributes)
            attributes->frame.origin.y = transitionContext_->typingItemAttributes->frame.minY();
    }
    return attributes;
}

LayoutAttributesPtr Layout::finalLayoutAttributesForDisappearingItem(IndexPath indexPath) const {
    auto attributes = UICollectionViewLayout::finalLayoutAttributesForDisappearingItem(indexPath);
    if (!attributes) return nullptr;
    attributes->alpha = 1;
    if (transitionContext_ && transitionContext_->deletedIndexPaths.contains(indexPath)) {
        auto faded = attributes->copy();
        faded->alpha = 0;
        if (auto* chat = dynamic_cast<LayoutAttributes*>(faded.get()); chat && chat->appearanceBlock)
            chat->appearanceBlock(*faded, false);
        return faded;
    }
    return attributes;
}

void Layout::finalizeCollectionViewUpdates() {
    UICollectionViewLayout::finalizeCollectionViewUpdates();
    transitionContext_.reset();
}

}  // namespace mirevan::Chat
