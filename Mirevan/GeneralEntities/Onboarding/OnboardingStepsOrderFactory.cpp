#include <Mirevan/GeneralEntities/Onboarding/OnboardingStepsOrderFactory.h>

#include <exception>

namespace mirevan {

OnboardingStepsOrderFactory::OnboardingStepsOrderFactory(Inputs inputs) : inputs_(std::move(inputs)) {}

bool OnboardingStepsOrderFactory::available(AppFeature feature) const {
    return inputs_.isFeatureAvailable && inputs_.isFeatureAvailable(feature);
}

std::optional<OnboardingStepID> OnboardingStepsOrderFactory::personalizationStep() const {
    std::optional<QZPronoun> pronoun;
    try {
        if (inputs_.currentPronoun) pronoun = inputs_.currentPronoun();
    } catch (const std::exception&) {
        // The order is built as for a user without the pronoun; nothing is reported.
        pronoun.reset();
    }
    if (pronoun != QZPronoun::he) return std::nullopt;
    if (available(AppFeature::onboardingPersonalization)) return OnboardingStepID::personalization;
    if (available(AppFeature::onboardingPersonalizationV2)) return OnboardingStepID::personalizationV2;
    return std::nullopt;
}

OnboardingStepsOrder OnboardingStepsOrderFactory::makeStepsOrder() const {
    using S = OnboardingStepID;
    const auto personalization = personalizationStep();
    OnboardingStepsOrder order{S::ageGate};
    if (personalization) {
        order.push_back(*personalization);
    } else if (!available(AppFeature::onboardingInterestsAblation)) {
        order.push_back(S::interests);
    }
    order.insert(order.end(), {S::selectAvatar, S::changeName, S::customize});
    const auto tracking = inputs_.trackingStatus
                              ? inputs_.trackingStatus()
                              : platform::services::TrackingAuthorization::shared().status();
    if (tracking == platform::services::TrackingAuthorization::Status::notDetermined)
        order.push_back(S::appTracking);
    if (personalization) {
        order.push_back(S::meetMirevan);
    } else if (available(AppFeature::onboardingDisclaimer)) {
        order.push_back(S::fteDisclaimer);
    }
    return order;
}

}  // namespace mirevan
