#pragma once

#include <memory>

namespace mirevan {

class PersonalDefaultsStorage;

// Whether the signed-in user still has to go through onboarding.
class OnboardingInteracting {
public:
    virtual ~OnboardingInteracting() = default;
    virtual bool onboardingNeeded() const = 0;
    virtual void setOnboardingNeeded(bool needed) = 0;
};

// Keeps the flag in the personal defaults.
class OnboardingInteractor final : public OnboardingInteracting {
public:
    explicit OnboardingInteractor(std::shared_ptr<PersonalDefaultsStorage> personalDefaults);
    bool onboardingNeeded() const override;
    void setOnboardingNeeded(bool needed) override;

private:
    std::shared_ptr<PersonalDefaultsStorage> personalDefaults_;
};

}  // namespace mirevan
