#include <Mirevan/GeneralEntities/Chat/ChatListBuilders.h>

#include <UI/Collection/UICollectionView.h>

namespace mirevan {

std::shared_ptr<platform::ui::UICollectionView> makeChatCollectionView(
    std::shared_ptr<platform::ui::UICollectionViewLayout> layout) {
    auto collectionView =
        std::make_shared<platform::ui::UICollectionView>(platform::gfx::Rect{}, std::move(layout));
    collectionView->setBackgroundColor(platform::gfx::Color::clear());
    collectionView->setContentInsetAdjustmentBehavior(platform::ui::ScrollCore::InsetAdjustment::never);
    collectionView->core().alwaysBounceVertical = true;
    collectionView->setShowsVerticalScrollIndicator(true);
    collectionView->setAutomaticallyAdjustsScrollIndicatorInsets(false);
    collectionView->allowsSelection = false;
    return collectionView;
}

}  // namespace mirevan
