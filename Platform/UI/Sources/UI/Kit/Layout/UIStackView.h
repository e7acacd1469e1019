#pragma once

#include <UI/Kit/Layout/ViewLayout.h>

#include <map>

namespace platform::ui {

// A view that lines up its arranged subviews along an axis with constraints of its own, sized by
// them unless its owner constrains it. Hidden arranged views take no room.
class UIStackView : public UIView {
public:
    enum class Distribution { fill, fillEqually, fillProportionally, equalSpacing, equalCentering };
    enum class Alignment {
        fill,
        leading,
        top = leading,
        firstBaseline,
        center,
        trailing,
        bottom = trailing,
        lastBaseline
    };
    // The spacing after a view that has no custom spacing.
    static constexpr double kUseDefaultSpacing = -1;

    explicit UIStackView(std::vector<std::shared_ptr<UIView>> arrangedSubviews = {});
    ~UIStackView() override;

    const std::vector<std::shared_ptr<UIView>>& arrangedSubviews() const { return arranged_; }
    // Also adds the view as a subview (at the end, or at the index among the arranged ones).
    void addArrangedSubview(std::shared_ptr<UIView> view);
    void insertArrangedSubview(std::shared_ptr<UIView> view, std::size_t index);
    // Stops arranging the view; it stays a subview until removed from it.
    void removeArrangedSubview(const UIView& view);

    Axis axis() const { return axis_; }
    void setAxis(Axis axis) { set(axis_, axis); }
    Distribution distribution() const { return distribution_; }
    void setDistribution(Distribution d) { set(distribution_, d); }
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a) { set(alignment_, a); }
    double spacing() const { return spacing_; }
    void setSpacing(double spacing) { set(spacing_, spacing); }
    void setCustomSpacing(double spacing, const UIView& after);
    double customSpacing(const UIView& after) const;
    bool isLayoutMarginsRelativeArrangement() const { return marginsRelative_; }
    void setLayoutMarginsRelativeArrangement(bool relative) { set(marginsRelative_, relative); }

    void willRemoveSubview(UIView& subview) override;

private:
    template <class T>
    void set(T& field, T value) {
        if (field == value) return;
        field = value;
        rebuild();
    }
    void rebuild();
    void observe(const std::shared_ptr<UIView>& view);

    std::vector<std::shared_ptr<UIView>> arranged_;
    std::map<const UIView*, Observation> hiddenObservations_;
    std::map<const UIView*, double> customSpacing_;
    std::vector<LayoutConstraintPtr> constraints_;
    std::vector<std::shared_ptr<LayoutGuide>> spacers_;
    Axis axis_ = Axis::horizontal;
    Distribution distribution_ = Distribution::fill;
    Alignment alignment_ = Alignment::fill;
    double spacing_ = 0;
    bool marginsRelative_ = false;
};

}  // namespace platform::ui
