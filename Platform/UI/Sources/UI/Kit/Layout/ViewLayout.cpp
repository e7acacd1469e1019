#include <UI/Kit/Layout/ViewLayout.h>

#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/Guard.h>

#include <algorithm>
#include <unordered_map>

namespace platform::ui {

namespace {

void installHooks(UIView& view) {
    if (!view.layoutEngine()) view.setLayoutEngine(ConstraintViewHooks::shared());
}

// Whether `weak` was never bound: the view's owner has not taken it yet (its constructor runs).
bool neverOwned(const std::weak_ptr<UIView>& weak) {
    std::weak_ptr<UIView> empty;
    return !weak.owner_before(empty) && !empty.owner_before(weak);
}

// The item of one view. It lives from the first constraint (or guide) that mentions the view until
// the view is destroyed, including while the view's own constructor still runs: subviews and
// constraints made there refer to this same item once the view is owned.
class ViewLayoutItem : public LayoutItem {
public:
    explicit ViewLayoutItem(UIView& view) : view_(&view) {}

    // The view, or null once it is gone. While its constructor runs nobody owns it yet: the
    // pointer returned then does not own it either.
    std::shared_ptr<UIView> view() const {
        if (!view_) return nullptr;
        if (auto owned = owner_.lock()) return owned;
        auto weak = view_->weak_from_this();
        if (auto owned = weak.lock()) {
            owner_ = weak;
            return owned;
        }
        // Not owned yet, or being destroyed (then its owner's count is already zero).
        return neverOwned(weak) ? std::shared_ptr<UIView>(std::shared_ptr<UIView>{}, view_) : nullptr;
    }
    void viewWillBeDestroyed() {
        view_ = nullptr;
        owner_.reset();
        madeConstraints.clear();  // they hold this item
    }

    std::shared_ptr<LayoutItem> parentItem() const override {
        auto v = view();
        return v && v->superview() ? layoutItem(*v->superview()) : nullptr;
    }
    Rect currentFrame() const override {
        auto v = view();
        if (!v) return {};
        // Layout works on the untransformed frame: the centre and the bounds' size.
        Size size = v->bounds().size;
        Point c = v->center();
        return {c.x - size.width / 2, c.y - size.height / 2, size.width, size.height};
    }
    bool isPlacedByConstraints() const override {
        auto v = view();
        return v && !v->translatesAutoresizingMaskIntoConstraints;
    }
    void applyFrame(const Rect& frame) override {
        auto v = view();
        if (!v) return;
        Rect b = v->bounds();
        if (b.size != frame.size) v->setBounds({b.origin, frame.size});
        if (v->center() != frame.center()) v->setCenter(frame.center());
    }
    bool isAlive() const override { return view_ != nullptr; }
    Size intrinsicContentSize() const override {
        auto v = view();
        return v ? v->intrinsicContentSize() : Size{kNoIntrinsicMetric, kNoIntrinsicMetric};
    }
    double contentHuggingPriority(Axis axis) const override { return hugging[axis == Axis::vertical]; }
    double contentCompressionResistancePriority(Axis axis) const override {
        return resistance[axis == Axis::vertical];
    }
    std::optional<double> baselineOffset(bool first) const override {
        if (baselines) return baselines(first);
        // A label's are where its text is drawn.
        auto v = view();
        auto* label = dynamic_cast<const UILabel*>(v.get());
        return label ? label->baselineOffset(first) : std::nullopt;
    }
    bool isRightToLeft() const override {
        auto v = view();
        return v && v->effectiveUserInterfaceLayoutDirection() == UIUserInterfaceLayoutDirection::rightToLeft;
    }
    void setNeedsLayout() override {
        if (auto v = view()) {
            installHooks(*v);
            v->setNeedsLayout();
        }
    }

    double hugging[2] = {LayoutPriority::defaultLow, LayoutPriority::defaultLow};
    double resistance[2] = {LayoutPriority::defaultHigh, LayoutPriority::defaultHigh};
    std::function<std::optional<double>(bool)> baselines;
    std::shared_ptr<LayoutGuide> safeArea, keyboard, margins;
    std::vector<std::shared_ptr<LayoutGuide>> guides;

private:
    UIView* view_;
    mutable std::weak_ptr<UIView> owner_;
};

// The items of the views, by view; a view's entry goes when the view is destroyed. Never destroyed
// itself: views kept until the process ends still leave it.
using Registry = std::unordered_map<const UIView*, std::shared_ptr<ViewLayoutItem>>;

Registry& registry() {
    static auto* items = new Registry();
    return *items;
}

ViewLayoutItem& itemFor(UIView& view) {
    auto& slot = registry()[&view];
    if (!slot) {
        slot = std::make_shared<ViewLayoutItem>(view);
        installHooks(view);
        if (auto* superview = view.superview()) installHooks(*superview);
    }
    return *slot;
}

// The view's guide in `slot`, made on first use; its frame is `frame(view)` while the view lives.
template <class Frame>
std::shared_ptr<LayoutGuide> ownedGuide(UIView& view, std::shared_ptr<LayoutGuide>& slot,
                                        const char* identifier, Frame frame) {
    if (!slot) {
        std::weak_ptr<ViewLayoutItem> weak = std::static_pointer_cast<ViewLayoutItem>(layoutItem(view));
        slot = std::make_shared<LayoutGuide>(guardOr(weak, Rect{}, [frame](ViewLayoutItem& item) {
            auto v = item.view();
            return v ? Rect(frame(*v)) : Rect{};
        }));
        slot->setOwner(layoutItem(view));
        slot->identifier = identifier;
    }
    return slot;
}

}  // namespace

const std::shared_ptr<ConstraintViewHooks>& ConstraintViewHooks::shared() {
    static auto hooks = std::make_shared<ConstraintViewHooks>();
    return hooks;
}

void ConstraintViewHooks::layoutSubviews(UIView& view) {
    LayoutEngine::shared().layoutItems(*layoutItem(view));
}

void ConstraintViewHooks::viewWillBeDestroyed(UIView& view) {
    auto& items = registry();
    auto it = items.find(&view);
    if (it == items.end()) return;
    auto item = std::move(it->second);
    items.erase(it);
    item->viewWillBeDestroyed();
}

void ConstraintViewHooks::viewDidMoveToSuperview(UIView& view) {
    LayoutEngine::shared().invalidate();
    if (auto* superview = view.superview()) {
        installHooks(*superview);
        superview->setNeedsLayout();
    } else {
        LayoutEngine::shared().detachSubtree(*layoutItem(view));
    }
}

void ConstraintViewHooks::intrinsicContentSizeDidChange(UIView&) {
    LayoutEngine::shared().invalidate();
}

std::shared_ptr<LayoutItem> layoutItem(UIView& view) {
    return itemFor(view).shared_from_this();
}

LayoutAnchors anchors(UIView& view) {
    return anchors(layoutItem(view));
}

std::shared_ptr<LayoutGuide> safeAreaLayoutGuide(UIView& view) {
    return ownedGuide(view, itemFor(view).safeArea, "safeArea", [](UIView& v) { return v.safeAreaFrame(); });
}

std::shared_ptr<LayoutGuide> keyboardLayoutGuide(UIView& view) {
    return ownedGuide(view, itemFor(view).keyboard, "keyboard", [](UIView& v) {
        Rect b = v.bounds();
        double top = b.maxY() - v.safeAreaInsets().bottom;
        if (auto* w = v.window(); w && w->keyboardHeight() > 0) {
            double keyboardTop = w->bounds().height() - w->keyboardHeight();
            top = std::min(b.maxY(), v.convertFrom(Point{0, keyboardTop}, w).y);
        }
        return Rect{b.minX(), top, b.width(), b.maxY() - top};
    });
}

std::shared_ptr<LayoutGuide> layoutMarginsGuide(UIView& view) {
    return ownedGuide(view, itemFor(view).margins, "margins",
                      [](UIView& v) { return v.bounds().inset(v.effectiveLayoutMargins()); });
}

void addLayoutGuide(UIView& view, const std::shared_ptr<LayoutGuide>& guide) {
    guide->setOwner(layoutItem(view));
    itemFor(view).guides.push_back(guide);
}

void removeLayoutGuide(UIView& view, const LayoutGuide& guide) {
    auto& guides = itemFor(view).guides;
    auto it = std::find_if(guides.begin(), guides.end(), [&](auto& g) { return g.get() == &guide; });
    if (it == guides.end()) return;
    auto removed = *it;
    guides.erase(it);
    LayoutConstraint::deactivate(LayoutEngine::shared().constraints(*removed));
    removed->setOwner({});
}

double contentHuggingPriority(UIView& view, Axis axis) {
    return itemFor(view).contentHuggingPriority(axis);
}

void setContentHuggingPriority(UIView& view, double priority, Axis axis) {
    itemFor(view).hugging[axis == Axis::vertical] = priority;
    LayoutEngine::shared().invalidate();
    if (view.superview()) view.superview()->setNeedsLayout();
}

double contentCompressionResistancePriority(UIView& view, Axis axis) {
    return itemFor(view).contentCompressionResistancePriority(axis);
}

void setContentCompressionResistancePriority(UIView& view, double priority, Axis axis) {
    itemFor(view).resistance[axis == Axis::vertical] = priority;
    LayoutEngine::shared().invalidate();
    if (view.superview()) view.superview()->setNeedsLayout();
}

void setBaselineProvider(UIView& view, std::function<std::optional<double>(bool first)> provider) {
    itemFor(view).baselines = std::move(provider);
}

Size systemLayoutSizeFitting(UIView& view, Size target, double horizontalFittingPriority,
                             double verticalFittingPriority) {
    return LayoutEngine::shared().fittingSize(*layoutItem(view), target, horizontalFittingPriority,
                                              verticalFittingPriority);
}

std::vector<LayoutConstraintPtr> constraints(UIView& view) {
    return LayoutEngine::shared().constraints(*layoutItem(view));
}

}  // namespace platform::ui
