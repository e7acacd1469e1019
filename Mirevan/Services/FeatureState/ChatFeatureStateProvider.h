#pragma once

#include <Mirevan/Services/FeatureState/FeatureStateProviding.h>

#include <memory>

namespace mirevan {

class AdvancedAIInteractor;
class FeatureAvailabilityService;
class FeatureStateService;

// The chat's feature states, from the user's feature launch states, feature availability and the
// advanced-AI allowance.
class ChatFeatureStateProvider final : public FeatureStateProviding {
public:
    ChatFeatureStateProvider(std::shared_ptr<FeatureStateService> featureStateService,
                             std::shared_ptr<const AdvancedAIInteractor> advancedAIInteractor,
                             std::shared_ptr<const FeatureAvailabilityService> featureAvailabilityService);

    // True at once when advanced AI is available. Otherwise, when the user has never used it, a
    // single false; when they have, whether each allowance that arrives has messages left.
    // Availability and use are read when subscribed.
    platform::AnyPublisher<bool, platform::Never> isAdvancedAIAvailablePublisher() const override;
    void markAdvancedAIHintShown() override;
    void markPromptsHintShown() override;
    // Only once the feature state is loaded, the tutorial feature is available and it was never shown.
    bool shouldShowAdvancedAITutorial() const override;
    void markAdvancedAITutorialShown() override;

private:
    std::shared_ptr<FeatureStateService> featureStateService_;
    std::shared_ptr<const AdvancedAIInteractor> advancedAIInteractor_;
    std::shared_ptr<const FeatureAvailabilityService> featureAvailabilityService_;
};

}  // namespace mirevan
