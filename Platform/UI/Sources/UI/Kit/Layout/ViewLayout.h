#pragma once

#include <UI/Kit/Layout/LayoutEngine.h>
#include <UI/Kit/UIView.h>

namespace platform::ui {

// Constraints on object-layer views. A view joins the layout engine when a constraint mentions it;
// with `translatesAutoresizingMaskIntoConstraints` off it is placed by the solution in its
// superview's layout pass, otherwise it holds its frame and others may hang on it.

// The layout hooks of views that constraints place: a view's layout pass places its subviews, and
// a view that leaves its superview drops its constraints to views outside it. Views get them when
// a constraint mentions them; a subclass adds more (view controllers' root views).
class ConstraintViewHooks : public ViewLayoutEngine {
public:
    static const std::shared_ptr<ConstraintViewHooks>& shared();
    void layoutSubviews(UIView& view) override;
    void viewDidMoveToSuperview(UIView& view) override;
    void intrinsicContentSizeDidChange(UIView& view) override;
};

// The item constraints use for a view (one per view, kept while the view lives).
std::shared_ptr<LayoutItem> layoutItem(UIView& view);
LayoutAnchors anchors(UIView& view);

// The view's safe area (the window's insets it overlaps), the part of it above the keyboard's top
// edge down to its bottom (the safe area's bottom while the keyboard is hidden), and its margins.
std::shared_ptr<LayoutGuide> safeAreaLayoutGuide(UIView& view);
std::shared_ptr<LayoutGuide> keyboardLayoutGuide(UIView& view);
std::shared_ptr<LayoutGuide> layoutMarginsGuide(UIView& view);
// A guide that constraints place inside the view.
void addLayoutGuide(UIView& view, const std::shared_ptr<LayoutGuide>& guide);
void removeLayoutGuide(UIView& view, const LayoutGuide& guide);

double contentHuggingPriority(UIView& view, Axis axis);
void setContentHuggingPriority(UIView& view, double priority, Axis axis);
double contentCompressionResistancePriority(UIView& view, Axis axis);
void setContentCompressionResistancePriority(UIView& view, double priority, Axis axis);
// Text views report where their baselines are, from their top.
void setBaselineProvider(UIView& view, std::function<std::optional<double>(bool first)> provider);

// The size the view's constraints give it nearest to `target` with the fitting priorities.
Size systemLayoutSizeFitting(UIView& view, Size target,
                             double horizontalFittingPriority = LayoutPriority::fittingSizeLevel,
                             double verticalFittingPriority = LayoutPriority::fittingSizeLevel);
// The active constraints that mention the view.
std::vector<LayoutConstraintPtr> constraints(UIView& view);

}  // namespace platform::ui
