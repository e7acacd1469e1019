#pragma once

#include <Mirevan/GeneralEntities/Onboarding/OnboardingContext.h>

#include <memory>
#include <optional>

namespace mirevan {

class PersonalDefaultsStorage;

// The onboarding context of one run: read once when the run knows its order, held in memory, and
// written back to the personal defaults only when it changes. Main thread.
class OnboardingContextStore {
public:
    explicit OnboardingContextStore(std::shared_ptr<PersonalDefaultsStorage> storage);

    // Reads the stored context, resumes it against the fresh order, stores the result and returns
    // the order the run follows.
    OnboardingStepsOrder start(const OnboardingStepsOrder& freshOrder);

    const OnboardingContext& context() const { return context_; }
    // Replaces the context; stores it only when it differs from the current one.
    void update(OnboardingContext context);
    // The run is over: the stored context is removed.
    void clear();

    // The stored value itself (tests and the developer menu).
    std::optional<OnboardingContext> stored() const;

private:
    void write(const std::optional<OnboardingContext>& value);

    std::shared_ptr<PersonalDefaultsStorage> storage_;
    OnboardingContext context_;
};

}  // namespace mirevan
