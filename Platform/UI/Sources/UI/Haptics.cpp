#include <UI/Haptics.h>

#include <algorithm>

namespace platform::ui {

Haptics& Haptics::shared() {
    static Haptics haptics;
    return haptics;
}

void Haptics::impactOccurred(Impact style, double intensity) {
    Event e;
    e.kind = Event::Kind::impact;
    e.impact = style;
    e.intensity = std::clamp(intensity, 0.0, 1.0);
    events_.push_back(e);
}

void Haptics::notificationOccurred(Notification type) {
    Event e;
    e.kind = Event::Kind::notification;
    e.notification = type;
    events_.push_back(e);
}

void Haptics::selectionChanged() {
    Event e;
    e.kind = Event::Kind::selection;
    events_.push_back(e);
}

void Haptics::playSound(std::string name) {
    Event e;
    e.kind = Event::Kind::sound;
    e.sound = std::move(name);
    events_.push_back(std::move(e));
}

void Haptics::playSystemSound(unsigned soundId) {
    Event e;
    e.kind = Event::Kind::systemSound;
    e.systemSoundId = soundId;
    events_.push_back(e);
}

}  // namespace platform::ui
