#pragma once

#include <MirevanUIKit/HapticEnvironment.h>
#include <MirevanUIKit/HapticEvent.h>

#include <Core/UUID.h>
#include <UI/AnyView.h>
#include <UI/Binding.h>
#include <UI/Environment.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

// An alert card: icon, optional title and message, and a column of buttons. Buttons only run their
// actions; whoever owns the alert clears it. Texts are shown verbatim.
class AlertVM {
public:
    enum class ActionStyle { primary, cancel };
    struct Action {
        platform::UUID id;
        ActionStyle style;
        std::string title;
        std::function<void()> action;
        Action(ActionStyle style, std::string title, std::function<void()> action)
            : style(style), title(std::move(title)), action(std::move(action)) {}
    };

    AlertVM(std::optional<std::string> title, std::optional<std::string> message,
            std::optional<HapticEvent> appearHaptic, std::vector<Action> actions)
        : title(std::move(title)),
          message(std::move(message)),
          appearHaptic(std::move(appearHaptic)),
          actions(std::move(actions)) {}

    const platform::UUID id;
    const std::optional<std::string> title;
    const std::optional<std::string> message;
    const std::optional<HapticEvent> appearHaptic;
    const std::vector<Action> actions;
};

using AlertPtr = std::shared_ptr<AlertVM>;

struct AlertView {
    AlertPtr viewModel;
    platform::ui::Environment<HapticActionEnvironmentKey> playHaptic{};
    platform::ui::AnyView body() const;
};

// Where views below a context hand their alerts up; the default ignores them.
struct AlertPresentationContext {
    std::function<void(platform::ui::Binding<AlertPtr>)> updateAlert;
};
struct AlertPresentationContextKey {
    using Value = AlertPresentationContext;
    static Value defaultValue() {
        return {[](platform::ui::Binding<AlertPtr>) {}};
    }
};

// Covers the view with the alert while it is set.
platform::ui::Modifier alert(AlertPtr alert);
// Shows the most recent request from below over the whole view; earlier ones wait underneath.
platform::ui::Modifier alertPresentationContext();
// Hands the bound alert up to the context; a view that disappears takes its request with it.
platform::ui::Modifier presentAlert(platform::ui::Binding<AlertPtr> alert);

}  // namespace mirevan
