#pragma once

#include <Core/UUID.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

// A haptic event played with a popup: a notification feedback and an optional interface sound.
struct HapticEvent {
    enum class Feedback { success, warning, error };
    Feedback feedback = Feedback::warning;
    std::string sound;

    // Warning feedback with the error sound.
    static HapticEvent error() { return {Feedback::warning, "error.aif"}; }
    bool operator==(const HapticEvent&) const = default;
};

// An alert to show: title, optional message, a haptic played when it appears, and its actions in
// display order.
class AlertVM {
public:
    struct Action {
        enum class Style { primary, cancel };
        std::string identifier;
        Style style = Style::primary;
        std::string title;
        std::function<void()> action;
    };

    AlertVM(std::string title, std::optional<std::string> message, std::optional<HapticEvent> appearHaptic,
            std::vector<Action> actions)
        : id(platform::UUID().uuidString()),
          title(std::move(title)),
          message(std::move(message)),
          appearHaptic(std::move(appearHaptic)),
          actions(std::move(actions)) {}

    std::string id;
    std::string title;
    std::optional<std::string> message;
    std::optional<HapticEvent> appearHaptic;
    std::vector<Action> actions;
};

}  // namespace mirevan
