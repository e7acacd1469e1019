#include <UI/Keyboard.h>

#include <UI/KeyboardNotifications.h>

#include <Core/NotificationCenter.h>

namespace platform::ui {

Keyboard::Keyboard(Window& window) : window_(window) {}

gfx::Rect Keyboard::frameFor(double height) const {
    auto size = window_.size();
    double h = height > 0 ? height : preferredHeight_;
    return {0, height > 0 ? size.height - height : size.height, size.width, h};
}

void Keyboard::setPreferredHeight(double height) {
    preferredHeight_ = std::max(0.0, height);
    if (isVisible()) setHeight(preferredHeight_);
}

void Keyboard::setHeight(double height) {
    if (height == height_) return;
    using Kind = KeyboardNotification::Kind;
    bool wasVisible = isVisible();
    gfx::Rect begin = frame();
    height_ = height;
    gfx::Rect end = frame();
    bool showing = !wasVisible && isVisible(), hiding = wasVisible && !isVisible();
    post(Kind::willChangeFrame, begin, end);
    if (showing) post(Kind::willShow, begin, end);
    if (hiding) post(Kind::willHide, begin, end);
    // The layout follows at once; screens animate alongside with the notified duration and curve.
    window_.setKeyboardHeight(height_);
    timer_.start(kAnimationDuration, [this, begin, end, showing, hiding] {
        if (showing) post(Kind::didShow, begin, end);
        if (hiding) post(Kind::didHide, begin, end);
        post(Kind::didChangeFrame, begin, end);
    });
}

void Keyboard::post(KeyboardNotification::Kind kind, gfx::Rect begin, gfx::Rect end) {
    auto observers = observers_;  // an observer may remove itself
    for (auto& [token, observer] : observers)
        observer({kind, begin, end, kAnimationDuration, kAnimationCurve});
    // Also on the default centre, for code that follows the keyboard by notification name.
    static constexpr const char* names[] = {
        kKeyboardWillShowNotification,        kKeyboardDidShowNotification,
        kKeyboardWillHideNotification,        kKeyboardDidHideNotification,
        kKeyboardWillChangeFrameNotification, kKeyboardDidChangeFrameNotification};
    NotificationCenter::defaultCenter().post(names[int(kind)], &window_,
                                             {{kKeyboardFrameBeginUserInfoKey, begin},
                                              {kKeyboardFrameEndUserInfoKey, end},
                                              {kKeyboardAnimationDurationUserInfoKey, kAnimationDuration},
                                              {kKeyboardAnimationCurveUserInfoKey, kAnimationCurve},
                                              {kKeyboardIsLocalUserInfoKey, true}});
}

std::uint64_t Keyboard::addObserver(Observer observer) {
    observers_[nextToken_] = std::move(observer);
    return nextToken_++;
}

void Keyboard::removeObserver(std::uint64_t token) {
    observers_.erase(token);
}

}  // namespace platform::ui
