#include <Mirevan/GeneralEntities/Onboarding/OnboardingInteractor.h>

#include <KeyValueStorage/PersonalDefaultsStorage.h>

namespace mirevan {

OnboardingInteractor::OnboardingInteractor(std::shared_ptr<PersonalDefaultsStorage> personalDefaults)
    : personalDefaults_(std::move(personalDefaults)) {}

bool OnboardingInteractor::onboardingNeeded() const {
    return personalDefaults_->onboardingNeeded.value();
}

void OnboardingInteractor::setOnboardingNeeded(bool needed) {
    personalDefaults_->onboardingNeeded.set(needed);
}

}  // namespace mirevan
