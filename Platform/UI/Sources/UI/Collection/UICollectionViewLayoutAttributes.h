#pragma once

#include <UI/Collection/IndexPath.h>

#include <UI/Kit/Transform3D.h>

#include <Graphics/AffineTransform.h>
#include <Graphics/Rect.h>

#include <memory>
#include <string>

namespace platform::ui {

enum class UICollectionElementCategory { cell, supplementaryView, decorationView };

// Where and how one element of a collection view is shown: its frame in the content, alpha,
// transform (about the frame's centre; `transform()` is its plane part), z-index and visibility. Layouts hand
// out shared instances; subclasses add fields and override copy() so that copies keep them.
class UICollectionViewLayoutAttributes {
public:
    static std::shared_ptr<UICollectionViewLayoutAttributes> forCell(IndexPath indexPath);
    static std::shared_ptr<UICollectionViewLayoutAttributes> forSupplementaryView(std::string kind,
                                                                                  IndexPath indexPath);
    static std::shared_ptr<UICollectionViewLayoutAttributes> forDecorationView(std::string kind,
                                                                               IndexPath indexPath);

    UICollectionViewLayoutAttributes() = default;
    virtual ~UICollectionViewLayoutAttributes() = default;

    // A copy of the same dynamic type.
    virtual std::shared_ptr<UICollectionViewLayoutAttributes> copy() const;

    IndexPath indexPath;
    UICollectionElementCategory category = UICollectionElementCategory::cell;
    std::string elementKind;  // for supplementary and decoration views
    gfx::Rect frame;
    CATransform3D transform3D;
    double alpha = 1;
    int zIndex = 0;
    bool isHidden = false;

    gfx::Point center() const { return frame.center(); }
    void setCenter(gfx::Point c) { frame.origin = {c.x - frame.width() / 2, c.y - frame.height() / 2}; }
    gfx::Size size() const { return frame.size; }
    gfx::AffineTransform transform() const { return transform3D.affine(); }
    void setTransform(const gfx::AffineTransform& t) { transform3D = CATransform3D::fromAffine(t); }

    // Same element, same look (the fields above).
    virtual bool isEqual(const UICollectionViewLayoutAttributes& other) const;

protected:
    UICollectionViewLayoutAttributes(const UICollectionViewLayoutAttributes&) = default;
    UICollectionViewLayoutAttributes& operator=(const UICollectionViewLayoutAttributes&) = default;
};

using LayoutAttributesPtr = std::shared_ptr<UICollectionViewLayoutAttributes>;

// Whether two rectangles overlap in an area (touching edges do not count).
inline bool intersects(const gfx::Rect& a, const gfx::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace platform::ui
