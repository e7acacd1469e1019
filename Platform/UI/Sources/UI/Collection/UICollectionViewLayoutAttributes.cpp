#include <UI/Collection/UICollectionViewLayoutAttributes.h>

namespace platform::ui {

std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionViewLayoutAttributes::forCell(
    IndexPath indexPath) {
    auto a = std::make_shared<UICollectionViewLayoutAttributes>();
    a->indexPath = indexPath;
    return a;
}

std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionViewLayoutAttributes::forSupplementaryView(
    std::string kind, IndexPath indexPath) {
    auto a = forCell(indexPath);
    a->category = UICollectionElementCategory::supplementaryView;
    a->elementKind = std::move(kind);
    return a;
}

std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionViewLayoutAttributes::forDecorationView(
    std::string kind, IndexPath indexPath) {
    auto a = forSupplementaryView(std::move(kind), indexPath);
    a->category = UICollectionElementCategory::decorationView;
    return a;
}

std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionViewLayoutAttributes::copy() const {
    return std::shared_ptr<UICollectionViewLayoutAttributes>(new UICollectionViewLayoutAttributes(*this));
}

bool UICollectionViewLayoutAttributes::isEqual(const UICollectionViewLayoutAttributes& o) const {
    return indexPath == o.indexPath && category == o.category && elementKind == o.elementKind &&
           frame == o.frame && transform3D == o.transform3D && alpha == o.alpha && zIndex == o.zIndex &&
           isHidden == o.isHidden;
}

}  // namespace platform::ui
