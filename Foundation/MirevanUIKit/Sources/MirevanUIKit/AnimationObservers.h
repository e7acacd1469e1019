#pragma once

#include <Runtime/DispatchQueue.h>
#include <UI/NodeAnimator.h>

#include <functional>

namespace mirevan {

// Learns when the animation of a value has arrived: pass the value on every evaluation and animate
// its changes. `completion` runs on a later turn of the main queue each time the presented value
// becomes exactly `value` (a change without animation arrives at once); never inside the drawing.
template <platform::ui::VectorArithmetic V>
platform::ui::Modifier onAnimationCompleted(V value, std::function<void()> completion) {
    return platform::ui::animatableEffect<V>(
        value, [](platform::ui::Node&, const V&) {},
        [value, completion = std::move(completion)](const V& presented) {
            if (presented == value) platform::DispatchQueue::main()->async(completion);
        });
}

// The same for a flag: 1 for true, 0 for false.
inline platform::ui::Modifier onAnimationCompletedForFlag(bool flag, std::function<void()> completion) {
    return onAnimationCompleted<double>(flag ? 1.0 : 0.0, std::move(completion));
}

// Follows every value presented on the way to `value`, in order, each on a later turn of the main queue.
template <platform::ui::VectorArithmetic V>
platform::ui::Modifier onAnimationProgress(V value, std::function<void(const V&)> onChange) {
    return platform::ui::animatableEffect<V>(
        std::move(value), [](platform::ui::Node&, const V&) {},
        [onChange = std::move(onChange)](const V& presented) {
            platform::DispatchQueue::main()->async([onChange, presented] { onChange(presented); });
        });
}

}  // namespace mirevan
