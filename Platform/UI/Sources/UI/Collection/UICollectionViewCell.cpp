#include <UI/Collection/UICollectionViewCell.h>

namespace platform::ui {

void UICollectionReusableView::apply(const UICollectionViewLayoutAttributes& a) {
    setBounds({bounds().origin, a.frame.size});
    setCenter(a.center());
    setTransform3D(a.transform3D);
    setAlpha(a.alpha);
    layer().setZPosition(a.zIndex);
    setHidden(a.isHidden);
}

UICollectionViewCell::UICollectionViewCell() : contentView_(std::make_shared<UIView>()) {
    addSubview(contentView_);
}

void UICollectionViewCell::apply(const UICollectionViewLayoutAttributes& a) {
    UICollectionReusableView::apply(a);
    contentView_->setFrame({{0, 0}, a.frame.size});
}

void UICollectionViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
}

}  // namespace platform::ui
