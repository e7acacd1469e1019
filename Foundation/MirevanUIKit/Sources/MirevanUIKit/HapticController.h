#pragma once

#include <MirevanUIKit/HapticEvent.h>

#include <memory>

namespace mirevan {

// Plays the sound of a haptic event; the application's player plays on its own queue and returns at once.
class HapticSoundsPlayer {
public:
    virtual ~HapticSoundsPlayer() = default;
    virtual void play(const HapticEvent::SoundResource& sound) = 0;
};

// Produces a vibration pattern (or what stands in for one).
class HapticFeedbackGenerating {
public:
    virtual ~HapticFeedbackGenerating() = default;
    virtual void generate(const HapticEvent::FeedbackType& type) = 0;
};

// The device's haptic engine: a fresh generator per call, fired at once.
class HapticFeedbackGenerator final : public HapticFeedbackGenerating {
public:
    void generate(const HapticEvent::FeedbackType& type) override;
};

// A device without a haptic engine: system sound 1520 for a firm impact, 1519 for everything else.
class SystemSoundGenerator final : public HapticFeedbackGenerating {
public:
    static constexpr unsigned kPeekSound = 1519;
    static constexpr unsigned kPopSound = 1520;
    void generate(const HapticEvent::FeedbackType& type) override;
};

// Plays haptic events: the vibration first, then the sound when a sounds player is set. Main thread.
class HapticController {
public:
    // The one controller, made on first use with the generator the hardware allows.
    static HapticController& shared();

    // Picks the generator from the device's haptic capability.
    HapticController();
    virtual ~HapticController() = default;
    HapticController(const HapticController&) = delete;
    HapticController& operator=(const HapticController&) = delete;

    const std::shared_ptr<HapticSoundsPlayer>& soundsPlayer() const { return soundsPlayer_; }
    const HapticFeedbackGenerating& feedbackGenerator() const { return *feedbackGenerator_; }

    // Replaces (and releases) the player; without one, events vibrate but stay silent.
    virtual void setSoundsPlayer(std::shared_ptr<HapticSoundsPlayer> player);
    virtual void play(const HapticEvent& event);

private:
    std::unique_ptr<HapticFeedbackGenerating> feedbackGenerator_;
    std::shared_ptr<HapticSoundsPlayer> soundsPlayer_;
};

}  // namespace mirevan
