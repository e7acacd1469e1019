#include <MirevanUIKit/KeyboardPublishers.h>

#include <Reactive/PassthroughSubject.h>
#include <UI/KeyboardNotifications.h>

#include <any>
#include <memory>
#include <vector>

namespace mirevan::KeyboardPublishers {

namespace ui = platform::ui;

namespace {
template <class T>
T entry(const platform::Notification& n, const char* key, T fallback) {
    auto it = n.userInfo.find(key);
    if (it == n.userInfo.end()) return fallback;
    if (const T* value = std::any_cast<T>(&it->second)) return *value;
    return fallback;
}

// One relay per notification name for the process: the centre's observer feeds a subject, which
// subscribers share.
template <class T>
platform::AnyPublisher<T, platform::Never> relay(std::initializer_list<const char*> names,
                                                 std::function<T(const platform::Notification&)> map) {
    struct Relay {
        platform::PassthroughSubject<T, platform::Never> subject;
        std::vector<platform::NotificationObservation> observations;
    };
    // Lives as long as the process, like the default centre it observes; held from a static so it
    // is never torn down at exit after the centre.
    static auto* const relays = new std::vector<std::shared_ptr<void>>;
    auto r = std::make_shared<Relay>();
    relays->push_back(r);
    for (const char* name : names)
        r->observations.push_back(platform::NotificationCenter::defaultCenter().addObserver(
            name, nullptr,
            [subject = r->subject, map](const platform::Notification& n) { subject.send(map(n)); }));
    return platform::AnyPublisher<T, platform::Never>(r->subject);
}

platform::AnyPublisher<AnimationInfo, platform::Never> infos(const char* name) {
    return relay<AnimationInfo>({name}, [](const platform::Notification& n) { return AnimationInfo(n); });
}
}  // namespace

AnimationInfo::AnimationInfo(const platform::Notification& n)
    : beginFrame(entry(n, ui::kKeyboardFrameBeginUserInfoKey, platform::gfx::Rect{})),
      endFrame(entry(n, ui::kKeyboardFrameEndUserInfoKey, platform::gfx::Rect{})),
      duration(entry(n, ui::kKeyboardAnimationDurationUserInfoKey, 0.0)),
      curve(entry(n, ui::kKeyboardAnimationCurveUserInfoKey, 0)),
      isLocal(entry(n, ui::kKeyboardIsLocalUserInfoKey, false)) {}

double keyboardHeight(const platform::Notification& n) {
    return entry(n, ui::kKeyboardFrameEndUserInfoKey, platform::gfx::Rect{}).height();
}

platform::AnyPublisher<AnimationInfo, platform::Never> willShow() {
    static auto publisher = infos(ui::kKeyboardWillShowNotification);
    return publisher;
}
platform::AnyPublisher<AnimationInfo, platform::Never> didShow() {
    static auto publisher = infos(ui::kKeyboardDidShowNotification);
    return publisher;
}
platform::AnyPublisher<AnimationInfo, platform::Never> willHide() {
    static auto publisher = infos(ui::kKeyboardWillHideNotification);
    return publisher;
}
platform::AnyPublisher<AnimationInfo, platform::Never> didHide() {
    static auto publisher = infos(ui::kKeyboardDidHideNotification);
    return publisher;
}
platform::AnyPublisher<double, platform::Never> height() {
    static auto publisher =
        relay<double>({ui::kKeyboardWillShowNotification, ui::kKeyboardWillHideNotification},
                      [](const platform::Notification& n) {
                          return n.name == ui::kKeyboardWillHideNotification ? 0.0 : keyboardHeight(n);
                      });
    return publisher;
}

}  // namespace mirevan::KeyboardPublishers
