#pragma once

#include <Core/Bundle.h>
#include <Core/URL.h>
#include <UI/Haptics.h>

#include <optional>
#include <string_view>
#include <variant>

namespace mirevan {

// Touch feedback: an optional vibration pattern paired with an optional short sound.
struct HapticEvent {
    using ImpactStyle = platform::ui::Haptics::Impact;
    using NotificationType = platform::ui::Haptics::Notification;

    struct Impact {
        ImpactStyle style = ImpactStyle::medium;
        friend bool operator==(const Impact&, const Impact&) = default;
    };
    struct Notification {
        NotificationType type = NotificationType::success;
        friend bool operator==(const Notification&, const Notification&) = default;
    };
    struct Select {
        friend bool operator==(const Select&, const Select&) = default;
    };
    using FeedbackType = std::variant<Impact, Notification, Select>;

    // A sound file inside a resource bundle.
    struct SoundResource {
        platform::URL fileURL;

        explicit SoundResource(platform::URL url) : fileURL(std::move(url)) {}
        // The file must be in the bundle: a missing one stops the program.
        SoundResource(std::string_view name, std::string_view extension, const platform::Bundle& bundle);
        friend bool operator==(const SoundResource&, const SoundResource&) = default;

        // The assets package's sounds, each resolved once on first use.
        static const SoundResource& error();
        static const SoundResource& buttonMain();
        static const SoundResource& buttonRegular();
        static const SoundResource& buttonMenu();
        static const SoundResource& windowOpen();
        static const SoundResource& windowClose();
        static const SoundResource& giftOpen();
        static const SoundResource& objectDelete();
        static const SoundResource& messageSent();
        static const SoundResource& messageReceived();
        static const SoundResource& notification();
        static const SoundResource& positiveAction();
    };

    std::optional<FeedbackType> type;
    std::optional<SoundResource> sound;

    friend bool operator==(const HapticEvent&, const HapticEvent&) = default;

    // The named events. `error` vibrates with the warning pattern and adds the error sound;
    // `failure` uses the error pattern without a sound.
    static const HapticEvent& error();
    static const HapticEvent& failure();
    static const HapticEvent& warning();
    static const HapticEvent& buttonMain();
    static const HapticEvent& buttonRegular();
    static const HapticEvent& button();
    static const HapticEvent& buttonMenu();
    static const HapticEvent& selection();
    static const HapticEvent& selectionWithSound();
    static const HapticEvent& softImpact();
    static const HapticEvent& windowOpen();
    static const HapticEvent& windowClose();
    static const HapticEvent& messageSent();
    static const HapticEvent& messageReceived();
    static const HapticEvent& giftOpen();
};

}  // namespace mirevan
