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
    // The content view fills the cell however the cell is resized (by its layout, or by hand).
    contentView_->setFrame(bounds());
    contentView_->autoresizingMask = UIViewAutoresizing::flexibleWidth | UIViewAutoresizing::flexibleHeight;
    addSubview(contentView_);
}

void UICollectionViewCell::apply(const UICollectionViewLayoutAttributes& a) {
    UICollectionReusableView::apply(a);
    contentView_->setFrame(bounds());
}

void UICollectionViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
}

}  // namespace platform::ui
