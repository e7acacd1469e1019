#pragma once

#include <UI/Collection/UICollectionViewLayoutAttributes.h>
#include <UI/Kit/UIView.h>

#include <memory>
#include <string>

namespace platform::ui {

// A view a collection view shows for an element and keeps for reuse under its reuse identifier.
class UICollectionReusableView : public UIView {
public:
    UICollectionReusableView() = default;

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    // Called before the view is handed out again; subclasses clear what the last element left.
    virtual void prepareForReuse() {}
    // Takes on the element's size, centre, transform, alpha, z-index and visibility.
    virtual void apply(const UICollectionViewLayoutAttributes& attributes);

private:
    friend class UICollectionView;
    std::string reuseIdentifier_;
};

// A cell: its content goes into `contentView`, which fills it. Selection and highlighting are set by
// the collection view; subclasses override the setters to show them.
class UICollectionViewCell : public UICollectionReusableView {
public:
    UICollectionViewCell();

    UIView& contentView() const { return *contentView_; }
    bool isSelected() const { return selected_; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

    void prepareForReuse() override;
    void apply(const UICollectionViewLayoutAttributes& attributes) override;

private:
    std::shared_ptr<UIView> contentView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace platform::ui
