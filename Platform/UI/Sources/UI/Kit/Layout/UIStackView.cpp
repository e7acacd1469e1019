#include <UI/Kit/Layout/UIStackView.h>

#include <algorithm>

namespace platform::ui {

namespace {

// The stack's own cross-axis size hugs its tallest view just above the fitting priority, so that a
// fitting size measures the content while any real wish of the owner wins.
constexpr double kCrossAxisHugging = LayoutPriority::fittingSizeLevel + 1;
constexpr double kProportionalPriority = 999;

LayoutConstraintPtr prioritised(LayoutConstraintPtr c, double priority) {
    c->setPriority(priority);
    return c;
}

}  // namespace

UIStackView::UIStackView(std::vector<std::shared_ptr<UIView>> arrangedSubviews) {
    for (auto& v : arrangedSubviews) addArrangedSubview(std::move(v));
}

// The engine drops the constraints of a view that is gone at its next pass.
UIStackView::~UIStackView() = default;

void UIStackView::observe(const std::shared_ptr<UIView>& view) {
    hiddenObservations_[view.get()] = view->observe(UIViewKey::hidden, [this](UIView&) { rebuild(); });
}

void UIStackView::addArrangedSubview(std::shared_ptr<UIView> view) {
    insertArrangedSubview(std::move(view), arranged_.size());
}

void UIStackView::insertArrangedSubview(std::shared_ptr<UIView> view, std::size_t index) {
    auto existing = std::find(arranged_.begin(), arranged_.end(), view);
    if (existing != arranged_.end()) arranged_.erase(existing);
    index = std::min(index, arranged_.size());
    arranged_.insert(arranged_.begin() + std::ptrdiff_t(index), view);
    view->translatesAutoresizingMaskIntoConstraints = false;
    if (view->superview() != this) {
        // Among the subviews, arranged views keep their arranged order.
        if (index + 1 < arranged_.size() && arranged_[index + 1]->superview() == this)
            insertSubview(view, *arranged_[index + 1], false);
        else
            addSubview(view);
    }
    observe(view);
    rebuild();
}

void UIStackView::removeArrangedSubview(const UIView& view) {
    auto it = std::find_if(arranged_.begin(), arranged_.end(), [&](auto& v) { return v.get() == &view; });
    if (it == arranged_.end()) return;
    arranged_.erase(it);
    hiddenObservations_.erase(&view);
    customSpacing_.erase(&view);
    rebuild();
}

void UIStackView::willRemoveSubview(UIView& subview) {
    UIView::willRemoveSubview(subview);
    removeArrangedSubview(subview);
}

void UIStackView::setCustomSpacing(double spacing, const UIView& after) {
    customSpacing_[&after] = spacing;
    rebuild();
}

double UIStackView::customSpacing(const UIView& after) const {
    auto it = customSpacing_.find(&after);
    return it == customSpacing_.end() ? kUseDefaultSpacing : it->second;
}

void UIStackView::rebuild() {
    LayoutConstraint::deactivate(constraints_);
    constraints_.clear();
    for (auto& g : spacers_) removeLayoutGuide(*this, *g);
    spacers_.clear();

    std::vector<std::shared_ptr<UIView>> visible;
    for (auto& v : arranged_)
        if (!v->isHidden()) visible.push_back(v);
    if (visible.empty()) return;

    const bool horizontal = axis_ == Axis::horizontal;
    EdgeInsets in = marginsRelative_ ? effectiveLayoutMargins() : EdgeInsets{};
    struct AxisAnchors {
        LayoutAnchor start, end, size, centre;
    };
    auto along = [&](const LayoutAnchors& a) {
        return horizontal ? AxisAnchors{a.leading, a.trailing, a.width, a.centerX}
                          : AxisAnchors{a.top, a.bottom, a.height, a.centerY};
    };
    auto across = [&](const LayoutAnchors& a) {
        return horizontal ? AxisAnchors{a.top, a.bottom, a.height, a.centerY}
                          : AxisAnchors{a.leading, a.trailing, a.width, a.centerX};
    };
    const double alongStart = horizontal ? in.leading : in.top,
                 alongEnd = horizontal ? in.trailing : in.bottom;
    const double crossStart = horizontal ? in.top : in.leading,
                 crossEnd = horizontal ? in.bottom : in.trailing;
    auto stack = anchors(*this);
    auto s = along(stack), c = across(stack);
    auto& out = constraints_;
    auto gapAfter = [&](const UIView& v) {
        double custom = customSpacing(v);
        return custom == kUseDefaultSpacing ? spacing_ : custom;
    };

    double totalSpacing = alongStart + alongEnd, intrinsicSum = 0;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        if (i + 1 < visible.size()) totalSpacing += gapAfter(*visible[i]);
        Size size = visible[i]->intrinsicContentSize();
        intrinsicSum += std::max(0.0, horizontal ? size.width : size.height);
    }

    std::shared_ptr<LayoutGuide> firstSpacer;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        auto& view = *visible[i];
        auto va = anchors(view);
        auto v = along(va), x = across(va);
        if (i == 0) {
            out.push_back(v.start.equalTo(s.start, alongStart));
        } else {
            auto p = along(anchors(*visible[i - 1]));
            double gap = gapAfter(*visible[i - 1]);
            switch (distribution_) {
                case Distribution::fill:
                case Distribution::fillEqually:
                case Distribution::fillProportionally:
                    out.push_back(v.start.equalTo(p.end, gap));
                    break;
                case Distribution::equalSpacing:
                case Distribution::equalCentering: {
                    auto spacer = std::make_shared<LayoutGuide>();
                    addLayoutGuide(*this, spacer);
                    spacers_.push_back(spacer);
                    auto g = along(anchors(spacer));
                    auto gc = across(anchors(spacer));
                    out.push_back(gc.start.equalTo(c.start));
                    out.push_back(gc.size.equalToConstant(0));
                    if (distribution_ == Distribution::equalSpacing) {
                        out.push_back(g.start.equalTo(p.end));
                        out.push_back(g.end.equalTo(v.start));
                        out.push_back(g.size.greaterThanOrEqualToConstant(gap));
                    } else {
                        out.push_back(g.start.equalTo(p.centre));
                        out.push_back(g.end.equalTo(v.centre));
                        out.push_back(v.start.greaterThanOrEqualTo(p.end, gap));
                    }
                    if (firstSpacer)
                        out.push_back(g.size.equalTo(along(anchors(firstSpacer)).size));
                    else
                        firstSpacer = spacer;
                    break;
                }
            }
        }
        if (i + 1 == visible.size()) out.push_back(v.end.equalTo(s.end, -alongEnd));
        if (distribution_ == Distribution::fillEqually && i > 0)
            out.push_back(v.size.equalTo(along(anchors(*visible[0])).size));
        if (distribution_ == Distribution::fillProportionally && intrinsicSum > 0) {
            Size size = view.intrinsicContentSize();
            double share = std::max(0.0, horizontal ? size.width : size.height) / intrinsicSum;
            out.push_back(
                prioritised(v.size.equalTo(s.size, share, -totalSpacing * share), kProportionalPriority));
        }

        // Across the axis.
        auto fitStart = [&] { out.push_back(x.start.greaterThanOrEqualTo(c.start, crossStart)); };
        auto fitEnd = [&] { out.push_back(x.end.lessThanOrEqualTo(c.end, -crossEnd)); };
        auto alignment = alignment_;
        if (!horizontal && alignment == Alignment::firstBaseline) alignment = Alignment::leading;
        if (!horizontal && alignment == Alignment::lastBaseline) alignment = Alignment::trailing;
        switch (alignment) {
            case Alignment::fill:
                out.push_back(x.start.equalTo(c.start, crossStart));
                out.push_back(x.end.equalTo(c.end, -crossEnd));
                break;
            case Alignment::leading:
                out.push_back(x.start.equalTo(c.start, crossStart));
                fitEnd();
                break;
            case Alignment::trailing:
                out.push_back(x.end.equalTo(c.end, -crossEnd));
                fitStart();
                break;
            case Alignment::center:
                out.push_back(x.centre.equalTo(c.centre, (crossStart - crossEnd) / 2));
                fitStart();
                fitEnd();
                break;
            case Alignment::firstBaseline:
            case Alignment::lastBaseline: {
                bool first = alignment == Alignment::firstBaseline;
                if (i > 0) {
                    auto reference = anchors(*visible[0]);
                    out.push_back(first ? va.firstBaseline.equalTo(reference.firstBaseline)
                                        : va.lastBaseline.equalTo(reference.lastBaseline));
                }
                fitStart();
                fitEnd();
                break;
            }
        }
        if (alignment != Alignment::fill)
            out.push_back(prioritised(c.size.equalTo(x.size, 1, crossStart + crossEnd), kCrossAxisHugging));
    }
    LayoutConstraint::activate(out);
}

}  // namespace platform::ui
