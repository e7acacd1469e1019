#pragma once

#include <MirevanUIKit/LayoutType.h>

#include <Runtime/Error.h>
#include <UI/AnyView.h>
#include <UI/Environment.h>

#include <functional>
#include <string>

namespace mirevan {

// A screen's inline error state: a centred white message with one secondary button under it that
// runs the caller's action. Texts come from the caller, verbatim.
struct ActionErrorView {
    // What to say and what the button does; also thrown and caught as an error.
    struct Error : platform::Error {
        Error(std::string message, std::string actionTitle, std::function<void()> action)
            : platform::Error(message),
              message(std::move(message)),
              actionTitle(std::move(actionTitle)),
              action(std::move(action)) {}
        std::string message;
        std::string actionTitle;
        std::function<void()> action;
    };

    platform::ui::Environment<LayoutTypeKey> layoutType{};
    std::string message;
    std::string actionTitle;
    std::function<void()> action;

    explicit ActionErrorView(const Error& error)
        : message(error.message), actionTitle(error.actionTitle), action(error.action) {}
    ActionErrorView(std::string message, std::string actionTitle, std::function<void()> action)
        : message(std::move(message)), actionTitle(std::move(actionTitle)), action(std::move(action)) {}

    platform::ui::AnyView body() const;
};

}  // namespace mirevan
