#pragma once

#include <UI/Collection/UICollectionViewLayout.h>

#include <Graphics/EdgeInsets.h>

namespace platform::ui {

class UICollectionViewFlowLayout;

// Sizes per item and spacing per section, asked of the collection view's delegate when it also
// derives from this class; each answer defaults to the layout's own property.
class UICollectionViewDelegateFlowLayout {
public:
    virtual ~UICollectionViewDelegateFlowLayout() = default;
    virtual std::optional<gfx::Size> sizeForItem(UICollectionView&, UICollectionViewFlowLayout&, IndexPath) {
        return std::nullopt;
    }
    virtual std::optional<gfx::EdgeInsets> insetForSection(UICollectionView&, UICollectionViewFlowLayout&,
                                                           int) {
        return std::nullopt;
    }
    virtual std::optional<double> minimumLineSpacingForSection(UICollectionView&, UICollectionViewFlowLayout&,
                                                               int) {
        return std::nullopt;
    }
    virtual std::optional<double> minimumInteritemSpacingForSection(UICollectionView&,
                                                                    UICollectionViewFlowLayout&, int) {
        return std::nullopt;
    }
    virtual std::optional<gfx::Size> referenceSizeForHeader(UICollectionView&, UICollectionViewFlowLayout&,
                                                            int) {
        return std::nullopt;
    }
    virtual std::optional<gfx::Size> referenceSizeForFooter(UICollectionView&, UICollectionViewFlowLayout&,
                                                            int) {
        return std::nullopt;
    }
};

// Items in lines: across the view and then down (vertical), or down and then across (horizontal).
// A section is its header, its inset, its lines of items and its footer. Items of a line are centred
// on it; the free space of a full line goes evenly between its items, and the last line of a
// section and a line of one item keep the minimum spacing from the leading edge.
class UICollectionViewFlowLayout : public UICollectionViewLayout {
public:
    static inline const std::string kElementKindSectionHeader = "UICollectionElementKindSectionHeader";
    static inline const std::string kElementKindSectionFooter = "UICollectionElementKindSectionFooter";

    enum class ScrollDirection { vertical, horizontal };

    ScrollDirection scrollDirection = ScrollDirection::vertical;
    gfx::Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    gfx::EdgeInsets sectionInset;
    // A header or footer of zero height (vertical) or width (horizontal) is not shown.
    gfx::Size headerReferenceSize;
    gfx::Size footerReferenceSize;

    void prepare() override;
    gfx::Size collectionViewContentSize() const override { return contentSize_; }
    std::vector<LayoutAttributesPtr> layoutAttributesForElements(gfx::Rect rect) const override;
    LayoutAttributesPtr layoutAttributesForItem(IndexPath indexPath) const override;
    LayoutAttributesPtr layoutAttributesForSupplementaryView(const std::string& kind,
                                                             IndexPath indexPath) const override;

private:
    struct Line {
        double start = 0, end = 0;  // along the scroll direction
        std::size_t first = 0, count = 0;
    };
    struct Section {
        double start = 0, end = 0;
        LayoutAttributesPtr header, footer;
        std::vector<LayoutAttributesPtr> items;
        std::vector<Line> lines;
    };
    bool vertical() const { return scrollDirection == ScrollDirection::vertical; }
    std::vector<Section> sections_;
    gfx::Size contentSize_;
};

}  // namespace platform::ui
