#pragma once

#include <UI/Kit/Layout/LayoutConstraint.h>

#include <memory>
#include <vector>

namespace platform::ui {

// Solves the active constraints of the main thread incrementally. Every item that an active
// constraint mentions is tracked: items not placed by constraints are held at their current frame,
// the others get their intrinsic size (hugging and compression resistance) and are placed by
// `layoutItems(in:)` when their parent lays out.
class LayoutEngine {
public:
    static LayoutEngine& shared();

    LayoutEngine();
    ~LayoutEngine();
    LayoutEngine(const LayoutEngine&) = delete;
    LayoutEngine& operator=(const LayoutEngine&) = delete;

    // Places the tracked items whose parent is `parent` (views and guides) at their solved frames.
    void layoutItems(const LayoutItem& parent);
    // The smallest or largest size (by the fitting priorities) the item's constraints allow near
    // `target`. With `LayoutPriority::required` a dimension is fixed at the target.
    Size fittingSize(LayoutItem& item, Size target, double horizontalPriority, double verticalPriority);
    // The solved frame of a tracked item in its parent, or nullopt.
    std::optional<Rect> solvedFrame(const LayoutItem& item);

    // The active constraints that mention `item`.
    std::vector<LayoutConstraintPtr> constraints(const LayoutItem& item) const;
    // The active constraints the solver had to leave out (they conflict with required ones).
    std::vector<LayoutConstraintPtr> brokenConstraints() const;
    // Asks every view that places items for a layout pass (an input such as the keyboard moved).
    void setNeedsLayout();
    // An input the engine is not told about otherwise changed (an item's intrinsic size, an item
    // moved to another parent): the next layout pass reads every item again.
    void invalidate();
    // Drops the constraints between items inside `root` and items outside it (it left its parent).
    void detachSubtree(const LayoutItem& root);

private:
    friend class LayoutConstraint;
    void add(LayoutConstraint& constraint);
    void remove(LayoutConstraint& constraint);
    void update(LayoutConstraint& constraint);
    // Only the constant changed: moved in place in the solver.
    void updateConstant(LayoutConstraint& constraint);
    void solve();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Common sizes to fit into.
inline constexpr Size kLayoutFittingCompressedSize{0, 0};
inline constexpr Size kLayoutFittingExpandedSize{1e7, 1e7};

}  // namespace platform::ui
