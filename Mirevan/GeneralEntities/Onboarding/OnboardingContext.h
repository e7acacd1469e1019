#pragma once

#include <Mirevan/GeneralEntities/Onboarding/OnboardingStepID.h>
#include <Mirevan/Model/Avatar3D/AvatarModel.h>
#include <Mirevan/Utilities/QZGender.h>

#include <CommonTypes/OnboardingAvatarGender.h>

#include <optional>
#include <string>

namespace mirevan {

struct OnboardingContextResumption;

// One user's onboarding progress and the answers given on the way, kept in the personal defaults
// under "onboardingContext" so that an interrupted run resumes. Keys are the field names; absent
// fields are left out.
struct OnboardingContext {
    static constexpr std::string_view codingTypeName = "OnboardingContext";

    std::optional<OnboardingStepID> lastStep = std::nullopt;
    std::optional<OnboardingStepsOrder> steps = std::nullopt;
    std::optional<QZGender> gender = std::nullopt;
    std::optional<std::string> name = std::nullopt;
    std::optional<AvatarModel> avatar = std::nullopt;
    std::optional<OnboardingAvatarGender> preferredAvatarGender = std::nullopt;

    friend bool operator==(const OnboardingContext&, const OnboardingContext&) = default;

    template <class Coder>
    void coding(Coder& c) {
        c("lastStep", lastStep);
        c("steps", steps);
        c("gender", gender);
        c("name", name);
        c("avatar", avatar);
        c("preferredAvatarGender", preferredAvatarGender);
    }

    // What a new run starts from, given the stored context (if any) and the run's fresh order.
    static OnboardingContextResumption resume(const std::optional<OnboardingContext>& stored,
                                              const OnboardingStepsOrder& freshOrder);
};

struct OnboardingContextResumption {
    OnboardingContext context;
    // The order the run follows: the fresh one, or the stored one when the two differ only by the
    // tracking step (asking for tracking settles the status that put the step in the order, so
    // without this every restart after that step would start over).
    OnboardingStepsOrder stepsOrder;
};

}  // namespace mirevan
