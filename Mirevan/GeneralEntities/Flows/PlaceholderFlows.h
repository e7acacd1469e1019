#pragma once

#include <Mirevan/GeneralEntities/Flows/FlowCoordinators.h>

#include <Reactive/ObservableObject.h>
#include <UI/AnyView.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class UIViewController;
}

namespace mirevan {

// A plain screen for a flow that is not built yet: a title and a line of text from the English table,
// with an optional button.
platform::ui::AnyView placeholderScreen(const std::string& titleKey, const std::string& messageKey = {},
                                        const std::string& buttonKey = {}, std::function<void()> action = {});
std::shared_ptr<platform::ui::UIViewController> placeholderScreenController(const std::string& titleKey);

// The authentication flow until it is built: a plain screen that keeps the one-time tokens it was
// handed (the sign-in by token arrives with the flow).
class PlaceholderAuthCoordinator final : public AuthCoordinating, public platform::ObservableObject {
public:
    void setOutput(Output output) override { output_ = std::move(output); }
    void signInWithOnetimeToken(const std::string& token) override { onetimeTokens.push_back(token); }
    platform::ui::AnyView view() override;

    std::vector<std::string> onetimeTokens;

private:
    Output output_;
};

}  // namespace mirevan
