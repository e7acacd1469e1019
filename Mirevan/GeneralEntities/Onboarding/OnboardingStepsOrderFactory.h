#pragma once

#include <Mirevan/GeneralEntities/Onboarding/OnboardingStepID.h>

#include <Mirevan/Services/RemoteConfig/AppFeature.h>
#include <Mirevan/Utilities/QZPronoun.h>

#include <Services/TrackingAuthorization.h>

#include <functional>
#include <optional>

namespace mirevan {

// Decides once per onboarding run which steps the user goes through: a "he" user with a
// questionnaire feature gets the questionnaire (the first version wins) and the meeting screen;
// everyone else gets the interests step (unless it is switched off) and the disclaimer (when it is
// switched on). The tracking intro is a step only while nobody has been asked.
class OnboardingStepsOrderFactory {
public:
    struct Inputs {
        // The signed-in user's pronoun; none without a stored user (a failing lookup gives none too).
        std::function<std::optional<QZPronoun>()> currentPronoun;
        std::function<bool(AppFeature)> isFeatureAvailable;
        std::function<platform::services::TrackingAuthorization::Status()> trackingStatus;
    };

    explicit OnboardingStepsOrderFactory(Inputs inputs);

    OnboardingStepsOrder makeStepsOrder() const;

private:
    std::optional<OnboardingStepID> personalizationStep() const;
    bool available(AppFeature feature) const;

    Inputs inputs_;
};

}  // namespace mirevan
