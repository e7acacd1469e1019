#pragma once

#include <UI/Collection/IndexPath.h>

#include <Graphics/AffineTransform.h>
#include <Graphics/Rect.h>

#include <memory>
#include <string>

namespace platform::ui {

enum class CollectionElementCategory { cell, supplementaryView, decorationView };

// Where and how one element of a collection view is shown: its frame in the content, alpha,
// transform (about the frame's centre), z-index and visibility. Layouts hand out shared instances;
// subclasses add fields and override copy() so that copies keep them.
class CollectionViewLayoutAttributes {
public:
  static std::shared_ptr<CollectionViewLayoutAttributes> forCell(IndexPath indexPath);
  static std::shared_ptr<CollectionViewLayoutAttributes> forSupplementaryView(std::string kind, IndexPath indexPath);
  static std::shared_ptr<CollectionViewLayoutAttributes> forDecorationView(std::string kind, IndexPath indexPath);

  CollectionViewLayoutAttributes() = default;
  virtual ~CollectionViewLayoutAttributes() = default;

  // A copy of the same dynamic type.
  virtual std::shared_ptr<CollectionViewLayoutAttributes> copy() const;

  IndexPath indexPath;
  CollectionElementCategory category = CollectionElementCategory::cell;
  std::string elementKind;  // for supplementary and decoration views
  gfx::Rect frame;
  gfx::AffineTransform transform;
  double alpha = 1;
  int zIndex = 0;
  bool isHidden = false;

  gfx::Point center() const { return frame.center(); }
  void setCenter(gfx::Point c) { frame.origin = {c.x - frame.width() / 2, c.y - frame.height() / 2}; }
  gfx::Size size() const { return frame.size; }

  // Same element, same look (the fields above).
  virtual bool isEqual(const CollectionViewLayoutAttributes& other) const;

protected:
  CollectionViewLayoutAttributes(const CollectionViewLayoutAttributes&) = default;
  CollectionViewLayoutAttributes& operator=(const CollectionViewLayoutAttributes&) = default;
};

using LayoutAttributesPtr = std::shared_ptr<CollectionViewLayoutAttributes>;

// Whether two rectangles overlap in an area (touching edges do not count).
inline bool intersects(const gfx::Rect& a, const gfx::Rect& b) {
  return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace platform::ui
