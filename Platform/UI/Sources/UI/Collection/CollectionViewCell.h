#pragma once

#include <UI/Collection/CollectionViewLayoutAttributes.h>
#include <UI/Node.h>

#include <memory>
#include <string>

namespace platform::ui {

// A view a collection view shows for an element and keeps for reuse under its reuse identifier.
class CollectionReusableView {
public:
  CollectionReusableView();
  virtual ~CollectionReusableView() = default;
  CollectionReusableView(const CollectionReusableView&) = delete;
  CollectionReusableView& operator=(const CollectionReusableView&) = delete;

  const std::shared_ptr<Node>& node() const { return node_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }

  // Called before the view is handed out again; subclasses clear what the last element left.
  virtual void prepareForReuse() {}
  // Takes on the element's frame, alpha, transform, z-index and visibility.
  virtual void apply(const CollectionViewLayoutAttributes& attributes);

private:
  friend class CollectionView;
  std::shared_ptr<Node> node_;
  std::string reuseIdentifier_;
};

// A cell: its content goes into `contentView`, which fills it. Selection and highlighting are set by
// the collection view; subclasses override the setters to show them.
class CollectionViewCell : public CollectionReusableView {
public:
  CollectionViewCell();

  const std::shared_ptr<Node>& contentView() const { return contentView_; }
  bool isSelected() const { return selected_; }
  bool isHighlighted() const { return highlighted_; }
  virtual void setSelected(bool selected) { selected_ = selected; }
  virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

  void prepareForReuse() override;
  void apply(const CollectionViewLayoutAttributes& attributes) override;

private:
  std::shared_ptr<Node> contentView_;
  bool selected_ = false;
  bool highlighted_ = false;
};

}  // namespace platform::ui
