#pragma once

#include <UI/Transaction.h>
#include <UI/Transition.h>

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform::ui {

class DisplayLink;
class Element;
class Node;

// A host's animations. When an update changes the look of an element's node under an animating
// transaction (or below an `animation(_:value:)` whose value changed), the node's presented look
// runs from where it was to the new one on the platform clock; insertions and removals under a
// transition animate their way in and out. While anything moves, a display link redraws the host
// every frame (without re-evaluating or laying out).
class NodeAnimator {
public:
    explicit NodeAnimator(std::function<void()> redraw);
    ~NodeAnimator();
    NodeAnimator(const NodeAnimator&) = delete;
    NodeAnimator& operator=(const NodeAnimator&) = delete;

    // Brackets an update: the transaction its changes were made under.
    void beginUpdate(Transaction transaction);
    void endUpdate();
    // Brackets every drawing of the node tree.
    void beginFrame();
    void endFrame();

    // Called for each node as it is written: starts, samples or ends the element's animation and
    // sets the presented look on the node.
    void present(Node& node, Element& element);
    // Draws the element's removed children that are still leaving into `parent`.
    void presentRemoved(Element& element, Node& parent);

    // Marks `element`'s subtree to animate this update's changes with `animation` (none: snap).
    void animateSubtree(Element& element, std::optional<Animation> animation);
    void viewInserted(Element& element, const Transition& transition);
    void updateTransition(Element& element, const Transition& transition);
    void viewRemoved(Element& element, const Transition& transition);

    // Custom animatable data of an element: the value to present now, `target` or on its way there.
    struct DataOps {
        std::function<bool(const void*, const void*)> equal;
        std::function<std::shared_ptr<const void>(const void*, const void*, double)> interpolate;
    };
    std::shared_ptr<const void> presentData(Element& element, std::shared_ptr<const void> target,
                                            const DataOps& ops);

    bool isAnimating() const { return active_ > 0 || !removed_.empty(); }
    // Grows in a frame with every node presented on its way somewhere: a subtree during which it did
    // not grow is drawn at rest.
    std::size_t frameActivity() const { return active_ + removedPresented_; }
    const DisplayLink* displayLink() const { return link_.get(); }

    struct State;

private:
    std::optional<Animation> animationFor(Element& element) const;
    State& state(Element& element);

    std::function<void()> redraw_;
    std::optional<Transaction> transaction_;
    std::uint64_t update_ = 0;
    std::size_t active_ = 0;
    std::size_t removedPresented_ = 0;
    struct Removed;
    std::vector<std::shared_ptr<Removed>> removed_;
    std::unique_ptr<DisplayLink> link_;
    std::unique_ptr<std::map<const void*, State>> states_;
};

// Animates the changes of `value` in this view's subtree with `animation` (nullopt: no animation).
template <class V>
Modifier animation(std::optional<Animation> animation, V value);

// Animates a value of the caller's type between updates and hands each frame's value to `apply`,
// which sets up the node this modifier writes. `V` interpolates as `a + (b - a) * t`.
template <class V>
concept VectorArithmetic = std::equality_comparable<V> && requires(const V& a, const V& b, double t) {
    { a + (b - a) * t } -> std::convertible_to<V>;
};
template <VectorArithmetic V>
Modifier animatableEffect(V value, std::function<void(Node&, const V&)> apply);
// The same, and `presented` hears each value presented that differs from the one presented before
// (none for the first presentation): every frame of an animation, ending exactly with the target,
// or the new value at once for a change made without animation.
template <VectorArithmetic V>
Modifier animatableEffect(V value, std::function<void(Node&, const V&)> apply,
                          std::function<void(const V&)> presented);

namespace detail {
Modifier animatableEffect(std::shared_ptr<const void> value, NodeAnimator::DataOps ops,
                          std::function<void(Node&, const void*)> apply,
                          std::function<void(const void*)> presented = {});
Modifier animationOnChange(std::optional<Animation> animation, std::shared_ptr<const void> value,
                           std::function<bool(const void*, const void*)> equal);
}  // namespace detail

template <class V>
Modifier animation(std::optional<Animation> animation, V value) {
    return detail::animationOnChange(
        std::move(animation), std::make_shared<const V>(std::move(value)),
        [](const void* a, const void* b) { return *static_cast<const V*>(a) == *static_cast<const V*>(b); });
}

template <VectorArithmetic V>
Modifier animatableEffect(V value, std::function<void(Node&, const V&)> apply,
                          std::function<void(const V&)> presented) {
    NodeAnimator::DataOps ops{
        [](const void* a, const void* b) { return *static_cast<const V*>(a) == *static_cast<const V*>(b); },
        [](const void* a, const void* b, double t) -> std::shared_ptr<const void> {
            const V& x = *static_cast<const V*>(a);
            const V& y = *static_cast<const V*>(b);
            return std::make_shared<const V>(x + (y - x) * t);
        }};
    return detail::animatableEffect(
        std::make_shared<const V>(std::move(value)), std::move(ops),
        [apply = std::move(apply)](Node& node, const void* v) { apply(node, *static_cast<const V*>(v)); },
        [presented = std::move(presented)](const void* v) { presented(*static_cast<const V*>(v)); });
}

template <VectorArithmetic V>
Modifier animatableEffect(V value, std::function<void(Node&, const V&)> apply) {
    NodeAnimator::DataOps ops{
        [](const void* a, const void* b) { return *static_cast<const V*>(a) == *static_cast<const V*>(b); },
        [](const void* a, const void* b, double t) -> std::shared_ptr<const void> {
            const V& x = *static_cast<const V*>(a);
            const V& y = *static_cast<const V*>(b);
            return std::make_shared<const V>(x + (y - x) * t);
        }};
    return detail::animatableEffect(
        std::make_shared<const V>(std::move(value)), std::move(ops),
        [apply = std::move(apply)](Node& node, const void* v) { apply(node, *static_cast<const V*>(v)); });
}

}  // namespace platform::ui
