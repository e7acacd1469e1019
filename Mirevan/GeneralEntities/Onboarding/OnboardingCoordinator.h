#pragma once

#include <Mirevan/GeneralEntities/Flows/FlowCoordinators.h>

#include <Reactive/ObservableObject.h>

#include <memory>

namespace mirevan {

// The onboarding flow of a new user, as far as it is built: it ends by finishing or by being
// cancelled.
class OnboardingCoordinator : public OnboardingCoordinating,
                              public platform::ObservableObject,
                              public std::enable_shared_from_this<OnboardingCoordinator> {
public:
    void setOutput(Output output) override { output_ = std::move(output); }
    platform::ui::AnyView view() override;

    void finish();
    void cancel();

private:
    Output output_;
};

}  // namespace mirevan
