#pragma once

#include <string>
#include <vector>

namespace platform::ui {

// Haptic feedback and interface sounds. Nothing is felt or heard here: each event is recorded in
// order so tests can read what a screen played (real sound output comes with the media layer).
class Haptics {
public:
    enum class Impact { light, medium, heavy, soft, rigid };
    enum class Notification { success, warning, error };
    struct Event {
        enum class Kind { impact, notification, selection, sound, systemSound };
        Kind kind = Kind::impact;
        Impact impact = Impact::medium;
        double intensity = 1;
        Notification notification = Notification::success;
        std::string sound;           // the name of an interface sound
        unsigned systemSoundId = 0;  // a system sound's number
        friend bool operator==(const Event&, const Event&) = default;
    };

    // The process's haptics, main thread only.
    static Haptics& shared();

    void impactOccurred(Impact style, double intensity = 1);
    void notificationOccurred(Notification type);
    void selectionChanged();
    void playSound(std::string name);
    // One of the system's short sounds by number (the taps and ticks a device without a haptic
    // engine plays instead of a vibration).
    void playSystemSound(unsigned soundId);

    // Whether the device has a haptic engine; on by default, tests turn it off.
    bool supportsHaptics() const { return supportsHaptics_; }
    void setSupportsHaptics(bool supported) { supportsHaptics_ = supported; }

    const std::vector<Event>& events() const { return events_; }
    void clear() { events_.clear(); }

private:
    std::vector<Event> events_;
    bool supportsHaptics_ = true;
};

}  // namespace platform::ui
