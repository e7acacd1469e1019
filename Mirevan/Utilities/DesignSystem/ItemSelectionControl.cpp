#include <Mirevan/Utilities/DesignSystem/ItemSelectionControl.h>

#include <UI/Kit/Layout/ConstraintMaker.h>

namespace mirevan::DesignSystem::Components {

void pinItemSelectionContent(platform::ui::UIView& view) {
    platform::ui::makeConstraints(
        view, [](platform::ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
}

namespace detail {

void ItemSelectionCollectionView::layoutSubviews() {
    UICollectionView::layoutSubviews();
    if (contentSize() == reportedContentSize_) return;
    reportedContentSize_ = contentSize();
    if (contentSizeDidChange) contentSizeDidChange();
}

}  // namespace detail

}  // namespace mirevan::DesignSystem::Components
