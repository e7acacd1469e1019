#include <UI/Collection/UICollectionViewFlowLayout.h>

#include <UI/Collection/UICollectionView.h>

#include <algorithm>

namespace platform::ui {

void UICollectionViewFlowLayout::prepare() {
    sections_.clear();
    contentSize_ = {};
    auto* view = collectionView();
    if (!view) return;
    auto* flow = dynamic_cast<UICollectionViewDelegateFlowLayout*>(view->delegate());
    const bool v = vertical();
    const gfx::EdgeInsets viewInset = view->adjustedContentInset();
    const double crossLength =
        v ? view->bounds().width() - viewInset.horizontal() : view->bounds().height() - viewInset.vertical();
    // Positions along the scroll direction (main) and across it (cross) to frames.
    auto rect = [v](double cross, double main, double crossLen, double mainLen) {
        return v ? gfx::Rect(cross, main, crossLen, mainLen) : gfx::Rect(main, cross, mainLen, crossLen);
    };
    auto mainOf = [v](gfx::Size s) { return v ? s.height : s.width; };
    auto crossOf = [v](gfx::Size s) { return v ? s.width : s.height; };

    double main = 0;
    const int sectionCount = view->numberOfSections();
    sections_.resize(static_cast<std::size_t>(std::max(sectionCount, 0)));
    for (int s = 0; s < sectionCount; ++s) {
        Section& section = sections_[static_cast<std::size_t>(s)];
        section.start = main;
        auto orDefault = [&](auto answer, auto fallback) { return answer ? *answer : fallback; };
        const gfx::EdgeInsets in =
            flow ? orDefault(flow->insetForSection(*view, *this, s), sectionInset) : sectionInset;
        const double lineSpacing =
            flow ? orDefault(flow->minimumLineSpacingForSection(*view, *this, s), minimumLineSpacing)
                 : minimumLineSpacing;
        const double itemSpacing = flow ? orDefault(flow->minimumInteritemSpacingForSection(*view, *this, s),
                                                    minimumInteritemSpacing)
                                        : minimumInteritemSpacing;
        const gfx::Size headerSize =
            flow ? orDefault(flow->referenceSizeForHeader(*view, *this, s), headerReferenceSize)
                 : headerReferenceSize;
        const gfx::Size footerSize =
            flow ? orDefault(flow->referenceSizeForFooter(*view, *this, s), footerReferenceSize)
                 : footerReferenceSize;
        const double crossLead = v ? in.leading : in.top;
        const double available = crossLength - (v ? in.horizontal() : in.vertical());

        if (mainOf(headerSize) > 0) {
            section.header =
                UICollectionViewLayoutAttributes::forSupplementaryView(kElementKindSectionHeader, {s, 0});
            section.header->frame = rect(0, main, crossLength, mainOf(headerSize));
            main += mainOf(headerSize);
        }
        main += v ? in.top : in.leading;

        const int count = view->numberOfItems(s);
        std::vector<gfx::Size> sizes(static_cast<std::size_t>(std::max(count, 0)));
        for (int i = 0; i < count; ++i)
            sizes[static_cast<std::size_t>(i)] =
                flow ? orDefault(flow->sizeForItem(*view, *this, {s, i}), itemSize) : itemSize;

        std::size_t first = 0;
        while (first < sizes.size()) {
            // Fill a line: at least one item, then as many as fit.
            std::size_t last = first + 1;
            double used = crossOf(sizes[first]);
            double thickness = mainOf(sizes[first]);
            while (last < sizes.size() && used + itemSpacing + crossOf(sizes[last]) <= available) {
                used += itemSpacing + crossOf(sizes[last]);
                thickness = std::max(thickness, mainOf(sizes[last]));
                ++last;
            }
            const std::size_t n = last - first;
            const bool lastLine = last == sizes.size();
            double spacing = itemSpacing;
            if (n > 1 && !lastLine) spacing = itemSpacing + (available - used) / static_cast<double>(n - 1);
            double cross = crossLead;
            for (std::size_t i = first; i < last; ++i) {
                auto a = UICollectionViewLayoutAttributes::forCell({s, static_cast<int>(i)});
                a->frame = rect(cross, main + (thickness - mainOf(sizes[i])) / 2, crossOf(sizes[i]),
                                mainOf(sizes[i]));
                section.items.push_back(std::move(a));
                cross += crossOf(sizes[i]) + spacing;
            }
            section.lines.push_back({main, main + thickness, first, n});
            main += thickness;
            if (!lastLine) main += lineSpacing;
            first = last;
        }
        main += v ? in.bottom : in.trailing;

        if (mainOf(footerSize) > 0) {
            section.footer =
                UICollectionViewLayoutAttributes::forSupplementaryView(kElementKindSectionFooter, {s, 0});
            section.footer->frame = rect(0, main, crossLength, mainOf(footerSize));
            main += mainOf(footerSize);
        }
        section.end = main;
    }
    contentSize_ = v ? gfx::Size{crossLength, main} : gfx::Size{main, crossLength};
}

std::vector<LayoutAttributesPtr> UICollectionViewFlowLayout::layoutAttributesForElements(gfx::Rect r) const {
    std::vector<LayoutAttributesPtr> out;
    const double lo = vertical() ? r.minY() : r.minX();
    const double hi = vertical() ? r.maxY() : r.maxX();
    auto firstSection = std::lower_bound(sections_.begin(), sections_.end(), lo,
                                         [](const Section& s, double y) { return s.end < y; });
    for (auto s = firstSection; s != sections_.end() && s->start <= hi; ++s) {
        if (s->header && intersects(s->header->frame, r)) out.push_back(s->header);
        auto line = std::lower_bound(s->lines.begin(), s->lines.end(), lo,
                                     [](const Line& l, double y) { return l.end < y; });
        for (; line != s->lines.end() && line->start <= hi; ++line)
            for (std::size_t i = line->first; i < line->first + line->count; ++i)
                if (intersects(s->items[i]->frame, r)) out.push_back(s->items[i]);
        if (s->footer && intersects(s->footer->frame, r)) out.push_back(s->footer);
    }
    return out;
}

LayoutAttributesPtr UICollectionViewFlowLayout::layoutAttributesForItem(IndexPath p) const {
    if (p.section < 0 || p.section >= static_cast<int>(sections_.size())) return nullptr;
    const auto& items = sections_[static_cast<std::size_t>(p.section)].items;
    if (p.item < 0 || p.item >= static_cast<int>(items.size())) return nullptr;
    return items[static_cast<std::size_t>(p.item)];
}

LayoutAttributesPtr UICollectionViewFlowLayout::layoutAttributesForSupplementaryView(const std::string& kind,
                                                                                     IndexPath p) const {
    if (p.section < 0 || p.section >= static_cast<int>(sections_.size())) return nullptr;
    const auto& s = sections_[static_cast<std::size_t>(p.section)];
    if (kind == kElementKindSectionHeader) return s.header;
    if (kind == kElementKindSectionFooter) return s.footer;
    return nullptr;
}

}  // namespace platform::ui
