#include <UI/Collection/CollectionViewCell.h>

namespace platform::ui {

CollectionReusableView::CollectionReusableView() : node_(Node::make()) {}

void CollectionReusableView::apply(const CollectionViewLayoutAttributes& a) {
  node_->frame = a.frame;
  node_->transform = a.transform;
  node_->opacity = a.alpha;
  node_->zIndex = a.zIndex;
  node_->isHidden = a.isHidden;
}

CollectionViewCell::CollectionViewCell() : contentView_(Node::make()) { node()->addChild(contentView_); }

void CollectionViewCell::prepareForReuse() {
  setSelected(false);
  setHighlighted(false);
}

void CollectionViewCell::apply(const CollectionViewLayoutAttributes& a) {
  CollectionReusableView::apply(a);
  contentView_->frame = {0, 0, a.frame.width(), a.frame.height()};
}

}  // namespace platform::ui
