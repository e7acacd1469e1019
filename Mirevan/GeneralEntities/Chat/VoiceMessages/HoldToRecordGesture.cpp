#include <Mirevan/GeneralEntities/Chat/VoiceMessages/HoldToRecordGesture.h>

namespace mirevan {

using platform::ui::PointerEvent;

void HoldToRecordGesture::handle(const PointerEvent& e) {
    switch (e.kind) {
        case PointerEvent::Kind::down:
            if (state() != State::possible) return;
            start_ = e.location;
            timer_.start(kMinimumPressDuration, [this] {
                if (state() != State::possible) return;
                setState(State::began);
                if (handlers_.began) handlers_.began(start_.x);
            });
            break;
        case PointerEvent::Kind::move:
            if (state() == State::possible) {
                if (e.location.distance(start_) > kAllowableMovement) {
                    timer_.stop();
                    setState(State::failed);
                }
            } else if (isPressing()) {
                setState(State::changed);
                if (handlers_.changed) handlers_.changed(e.location.x);
            }
            break;
        case PointerEvent::Kind::up:
            if (state() == State::possible) {
                timer_.stop();
                setState(State::ended);
                if (handlers_.tap) handlers_.tap();
            } else if (isPressing()) {
                setState(State::ended);
                if (handlers_.ended) handlers_.ended();
            }
            break;
        case PointerEvent::Kind::cancel:
            cancel();
            break;
    }
}

void HoldToRecordGesture::cancelPress() {
    if (!isPressing()) return;
    setState(State::cancelled);
    if (handlers_.cancelled) handlers_.cancelled();
}

void HoldToRecordGesture::cancel() {
    timer_.stop();
    if (isPressing()) {
        cancelPress();
        return;
    }
    if (!isFinished()) setState(State::failed);
}

void HoldToRecordGesture::reset() {
    timer_.stop();
    GestureRecognizer::reset();
}

}  // namespace mirevan
