#include <Mirevan/GeneralEntities/Chat/ChatListBuilders.h>

#include <Mirevan/GeneralEntities/GeneralViews/BlurredButton.h>
#include <Mirevan/Utilities/ActionKit/ClosureStorage.h>

#include <CommonAssets/Images.h>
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

std::shared_ptr<BlurredButton> makeScrollToBottomButton(std::function<void()> action) {
    auto button = std::make_shared<BlurredButton>(BlurStyle::defaultStyle(), platform::gfx::Rect{});
    ActionKit::addTapHandler(button, std::move(action));
    button->layer().setMasksToBounds(true);
    button->layer().setCornerRadius(19);
    button->setImage(Images::scrollBottomIcon(), platform::ui::UIControlState::normal);
    button->adjustsImageWhenHighlighted = false;
    return button;
}

}  // namespace mirevan
