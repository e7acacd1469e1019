#include <MirevanUIKit/HapticEvent.h>

#include <MirevanUIKit/Detail/FatalError.h>

#include <CommonAssets/Bundle+CommonAssets.h>

#include <string>

namespace mirevan {

using Sound = HapticEvent::SoundResource;

namespace {
platform::URL resourceURL(std::string_view name, std::string_view extension, const platform::Bundle& bundle) {
    auto url = bundle.url(name, extension);
    if (!url)
        uikit_detail::fatalError("Sound resource " + std::string(name) + "." + std::string(extension) +
                                 " is missing from its bundle");
    return std::move(*url);
}
}  // namespace

HapticEvent::SoundResource::SoundResource(std::string_view name, std::string_view extension,
                                          const platform::Bundle& bundle)
    : fileURL(resourceURL(name, extension, bundle)) {}

namespace {
const Sound& asset(const char* name, const char* extension) {
    // Callers keep the result in a function-local static, so each file is looked up once.
    return *new Sound(name, extension, commonAssets());
}
}  // namespace

// clang-format off
const Sound& Sound::error() { static const Sound& s = asset("error", "aif"); return s; }
const Sound& Sound::buttonMain() { static const Sound& s = asset("button_main", "wav"); return s; }
const Sound& Sound::buttonRegular() { static const Sound& s = asset("button_regular", "wav"); return s; }
const Sound& Sound::buttonMenu() { static const Sound& s = asset("button_menu", "wav"); return s; }
const Sound& Sound::windowOpen() { static const Sound& s = asset("window_open", "wav"); return s; }
const Sound& Sound::windowClose() { static const Sound& s = asset("window_close", "wav"); return s; }
const Sound& Sound::giftOpen() { static const Sound& s = asset("gift_open", "wav"); return s; }
const Sound& Sound::objectDelete() { static const Sound& s = asset("object_delete", "wav"); return s; }
const Sound& Sound::messageSent() { static const Sound& s = asset("message_sent", "wav"); return s; }
const Sound& Sound::messageReceived() { static const Sound& s = asset("message_received", "wav"); return s; }
const Sound& Sound::notification() { static const Sound& s = asset("notification", "wav"); return s; }
const Sound& Sound::positiveAction() { static const Sound& s = asset("positive_action", "wav"); return s; }
// clang-format on

namespace {
using Style = HapticEvent::ImpactStyle;
using Kind = HapticEvent::NotificationType;

HapticEvent make(std::optional<HapticEvent::FeedbackType> type, std::optional<Sound> sound) {
    return HapticEvent{std::move(type), std::move(sound)};
}
HapticEvent::FeedbackType impact(Style style) {
    return HapticEvent::Impact{style};
}
HapticEvent::FeedbackType notification(Kind type) {
    return HapticEvent::Notification{type};
}
}  // namespace

// clang-format off
const HapticEvent& HapticEvent::error() { static const HapticEvent e = make(notification(Kind::warning), Sound::error()); return e; }
const HapticEvent& HapticEvent::failure() { static const HapticEvent e = make(notification(Kind::error), std::nullopt); return e; }
const HapticEvent& HapticEvent::warning() { static const HapticEvent e = make(notification(Kind::warning), std::nullopt); return e; }
const HapticEvent& HapticEvent::buttonMain() { static const HapticEvent e = make(impact(Style::soft), Sound::buttonMain()); return e; }
const HapticEvent& HapticEvent::buttonRegular() { static const HapticEvent e = make(impact(Style::soft), Sound::buttonRegular()); return e; }
const HapticEvent& HapticEvent::button() { static const HapticEvent e = buttonRegular(); return e; }
const HapticEvent& HapticEvent::buttonMenu() { static const HapticEvent e = make(impact(Style::soft), Sound::buttonMenu()); return e; }
const HapticEvent& HapticEvent::selection() { static const HapticEvent e = make(Select{}, std::nullopt); return e; }
const HapticEvent& HapticEvent::selectionWithSound() { static const HapticEvent e = make(Select{}, Sound::buttonRegular()); return e; }
const HapticEvent& HapticEvent::softImpact() { static const HapticEvent e = make(impact(Style::soft), std::nullopt); return e; }
const HapticEvent& HapticEvent::windowOpen() { static const HapticEvent e = make(std::nullopt, Sound::windowOpen()); return e; }
const HapticEvent& HapticEvent::windowClose() { static const HapticEvent e = make(std::nullopt, Sound::windowClose()); return e; }
const HapticEvent& HapticEvent::messageSent() { static const HapticEvent e = make(std::nullopt, Sound::messageSent()); return e; }
const HapticEvent& HapticEvent::messageReceived() { static const HapticEvent e = make(std::nullopt, Sound::messageReceived()); return e; }
const HapticEvent& HapticEvent::giftOpen() { static const HapticEvent e = make(notification(Kind::success), Sound::giftOpen()); return e; }
// clang-format on

}  // namespace mirevan
