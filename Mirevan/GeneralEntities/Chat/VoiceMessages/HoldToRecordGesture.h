#pragma once

#include <UI/Gesture.h>

#include <functional>

namespace mirevan {

// The microphone's press: a finger held for half a second begins it, after which the finger may move
// anywhere (its x is reported) until it lifts. A quick release is a tap; moving more than 10 points
// before the press begins fails it. The owner may cancel a press in progress.
class HoldToRecordGesture final : public platform::ui::GestureRecognizer {
public:
    static constexpr double kMinimumPressDuration = 0.5;
    static constexpr double kAllowableMovement = 10;

    struct Handlers {
        std::function<void()> tap;
        std::function<void(double x)> began;
        std::function<void(double x)> changed;
        std::function<void()> ended;
        std::function<void()> cancelled;
    };
    explicit HoldToRecordGesture(Handlers handlers) : handlers_(std::move(handlers)) {}

    void handle(const platform::ui::PointerEvent& event) override;
    void cancel() override;
    void reset() override;
    // Ends a press in progress as cancelled (the finger stays down but is no longer followed).
    void cancelPress();
    bool isPressing() const { return state() == State::began || state() == State::changed; }

private:
    Handlers handlers_;
    platform::gfx::Point start_;
    platform::ui::MainTimer timer_;
};

}  // namespace mirevan
