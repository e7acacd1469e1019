#pragma once

#include <Mirevan/GeneralEntities/Flows/FlowCoordinators.h>
#include <Mirevan/GeneralEntities/Onboarding/OnboardingContextStore.h>
#include <Mirevan/GeneralEntities/Onboarding/OnboardingStepScreen.h>

#include <MirevanUIKit/Toast.h>

#include <Reactive/ObservableObject.h>
#include <Reactive/Published.h>
#include <Runtime/Task.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace mirevan {

// Leads a newly signed-up user through the onboarding steps, one screen per step, in the order
// computed once per run; keeps the progress in the onboarding context so that an interrupted run
// resumes; writes the collected name, gender and avatar to the bot after the last configuring
// step; and reports the end of the flow. Main thread.
class OnboardingCoordinator : public OnboardingCoordinating,
                              public platform::ObservableObject,
                              public std::enable_shared_from_this<OnboardingCoordinator> {
public:
    // The avatar screen the avatar loading time is reported with.
    enum class AvatarScreen { avatarSelection, avatarCustomization };

    struct Dependencies {
        std::function<OnboardingStepsOrder()> makeStepsOrder;
        std::shared_ptr<OnboardingContextStore> contextStore;
        std::shared_ptr<OnboardingCoordinatorElementsFactory> stepsFactory;
        // Writes the context's name, gender and avatar to the bot (nothing when none is set).
        std::function<platform::Task<void>(OnboardingContext)> updateBot;
        std::function<void(AvatarScreen)> trackAvatarScreen;
        // A bot update that has not answered by then ends in the error toast; finishing the step
        // again retries.
        double botUpdateTimeLimit = 30;
    };

    // Without steps: start() finishes at once.
    OnboardingCoordinator();
    explicit OnboardingCoordinator(Dependencies dependencies);
    ~OnboardingCoordinator() override;

    using Stack = std::vector<std::shared_ptr<OnboardingStepScreen>>;
    platform::Published<Stack> stack{this, {}};
    platform::Published<std::shared_ptr<ToastViewModel>> errorToast{this, nullptr};

    // Computes the order and shows the first screen, or the screens up to the stored step.
    void start();
    // A step's screen is done; only the screen on top advances the flow, once.
    void stepFinished(OnboardingStepID step);
    // Back: the preparation of the next step stops and the top screen goes.
    void pop();
    // Ends the flow; a run standing past the last configuring step counts as finished.
    void finish(bool completed);

    const OnboardingStepsOrder& stepsOrder() const { return stepsOrder_; }
    std::optional<OnboardingStepID> currentStep() const;
    // The run's context; the coordinator's own changes go through updateContext.
    const OnboardingContext& context() const;
    void updateContext(const std::function<void(OnboardingContext&)>& change);
    bool isPreparingNextStep() const { return preparing_.has_value(); }

    // OnboardingCoordinating
    void setOutput(Output output) override { output_ = std::move(output); }
    platform::ui::AnyView view() override;

private:
    std::size_t lastConfiguringStepIndex() const;
    void restore(OnboardingStepID last);
    void showNextStep();
    void push(OnboardingStepID step);
    static platform::Task<void> prepareNextStep(std::weak_ptr<OnboardingCoordinator> weak,
                                                std::uint64_t generation);

    Dependencies dependencies_;
    OnboardingStepsOrder stepsOrder_;
    OnboardingContext detachedContext_;  // without a store
    std::optional<platform::Task<void>> preparing_;
    std::uint64_t generation_ = 0;
    Output output_;
};

}  // namespace mirevan
