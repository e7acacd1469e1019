#include <UI/Collection/CollectionViewLayoutAttributes.h>

namespace platform::ui {

std::shared_ptr<CollectionViewLayoutAttributes> CollectionViewLayoutAttributes::forCell(IndexPath indexPath) {
  auto a = std::make_shared<CollectionViewLayoutAttributes>();
  a->indexPath = indexPath;
  return a;
}

std::shared_ptr<CollectionViewLayoutAttributes> CollectionViewLayoutAttributes::forSupplementaryView(std::string kind, IndexPath indexPath) {
  auto a = forCell(indexPath);
  a->category = CollectionElementCategory::supplementaryView;
  a->elementKind = std::move(kind);
  return a;
}

std::shared_ptr<CollectionViewLayoutAttributes> CollectionViewLayoutAttributes::forDecorationView(std::string kind, IndexPath indexPath) {
  auto a = forSupplementaryView(std::move(kind), indexPath);
  a->category = CollectionElementCategory::decorationView;
  return a;
}

std::shared_ptr<CollectionViewLayoutAttributes> CollectionViewLayoutAttributes::copy() const {
  return std::shared_ptr<CollectionViewLayoutAttributes>(new CollectionViewLayoutAttributes(*this));
}

bool CollectionViewLayoutAttributes::isEqual(const CollectionViewLayoutAttributes& o) const {
  return indexPath == o.indexPath && category == o.category && elementKind == o.elementKind && frame == o.frame &&
         transform == o.transform && alpha == o.alpha && zIndex == o.zIndex && isHidden == o.isHidden;
}

}  // namespace platform::ui
