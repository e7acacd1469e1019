#pragma once

#include <Core/NotificationCenter.h>
#include <Graphics/Rect.h>
#include <Reactive/AnyPublisher.h>
#include <Reactive/Never.h>

namespace mirevan::KeyboardPublishers {

// A keyboard notification's frames and animation; missing or mistyped entries give zeros.
struct AnimationInfo {
    platform::gfx::Rect beginFrame;
    platform::gfx::Rect endFrame;
    double duration = 0;
    int curve = 0;
    bool isLocal = false;

    AnimationInfo() = default;
    explicit AnimationInfo(const platform::Notification& notification);
    friend bool operator==(const AnimationInfo&, const AnimationInfo&) = default;
};

// The height of the keyboard's end frame; 0 without one.
double keyboardHeight(const platform::Notification& notification);

// The default centre's keyboard notifications, on the posting thread; nothing is replayed.
platform::AnyPublisher<AnimationInfo, platform::Never> willShow();
platform::AnyPublisher<AnimationInfo, platform::Never> didShow();
platform::AnyPublisher<AnimationInfo, platform::Never> willHide();
platform::AnyPublisher<AnimationInfo, platform::Never> didHide();
// The height on every will-show, 0 on every will-hide.
platform::AnyPublisher<double, platform::Never> height();

}  // namespace mirevan::KeyboardPublishers
