#include <Mirevan/GeneralEntities/Onboarding/OnboardingContext.h>

#include <algorithm>

namespace mirevan {
namespace {

OnboardingStepsOrder withoutTracking(OnboardingStepsOrder order) {
    std::erase(order, OnboardingStepID::appTracking);
    return order;
}

bool orderContains(const OnboardingStepsOrder& order, OnboardingStepID step) {
    return std::find(order.begin(), order.end(), step) != order.end();
}

}  // namespace

OnboardingContextResumption OnboardingContext::resume(const std::optional<OnboardingContext>& stored,
                                                      const OnboardingStepsOrder& freshOrder) {
    if (!stored) return {OnboardingContext{.steps = freshOrder}, freshOrder};

    OnboardingContext context = *stored;
    OnboardingStepsOrder order = freshOrder;
    if (stored->steps && *stored->steps != freshOrder &&
        orderContains(*stored->steps, OnboardingStepID::appTracking) &&
        !orderContains(freshOrder, OnboardingStepID::appTracking) &&
        withoutTracking(*stored->steps) == freshOrder) {
        order = *stored->steps;
    }
    const bool keepsLastStep = context.lastStep && stored->steps && *stored->steps == order &&
                               orderContains(order, *context.lastStep);
    if (!keepsLastStep) context.lastStep.reset();
    context.steps = order;
    return {std::move(context), std::move(order)};
}

}  // namespace mirevan
