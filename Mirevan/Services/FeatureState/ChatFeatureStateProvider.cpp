#include <Mirevan/Services/FeatureState/ChatFeatureStateProvider.h>

#include <Mirevan/Services/AdvancedAI/AdvancedAIInteractor.h>
#include <Mirevan/Services/FeatureState/FeatureStateService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>

#include <Reactive/Deferred.h>
#include <Reactive/FlatMapOperators.h>
#include <Reactive/FlowOperators.h>
#include <Reactive/Just.h>
#include <Reactive/MapOperators.h>

namespace mirevan {

using Feature = FeatureState::LaunchStateFeature;

ChatFeatureStateProvider::ChatFeatureStateProvider(
    std::shared_ptr<FeatureStateService> featureStateService,
    std::shared_ptr<const AdvancedAIInteractor> advancedAIInteractor,
    std::shared_ptr<const FeatureAvailabilityService> featureAvailabilityService)
    : featureStateService_(std::move(featureStateService)),
      advancedAIInteractor_(std::move(advancedAIInteractor)),
      featureAvailabilityService_(std::move(featureAvailabilityService)) {}

platform::AnyPublisher<bool, platform::Never> ChatFeatureStateProvider::isAdvancedAIAvailablePublisher()
    const {
    using Bools = platform::AnyPublisher<bool, platform::Never>;
    return platform::eraseToAnyPublisher(platform::Deferred([features = featureAvailabilityService_,
                                                             states = featureStateService_,
                                                             interactor = advancedAIInteractor_]() -> Bools {
        if (features->isAvailable(AppFeature::advancedAI))
            return platform::eraseToAnyPublisher(platform::Just(true));
        return states->launchStatePublisher(Feature::advancedAI) | platform::first() |
               platform::map([interactor](const FeatureState::LaunchState& state) -> Bools {
                   if (state.usedCount <= 0) return platform::eraseToAnyPublisher(platform::Just(false));
                   return interactor->infoPublisher() |
                          platform::compactMap([](const std::optional<AdvancedAIInfo>& info) {
                              return info ? std::optional(info->limits && info->limits->availableMessages > 0)
                                          : std::nullopt;
                          }) |
                          platform::eraseToAnyPublisher();
               }) |
               platform::switchToLatest() | platform::eraseToAnyPublisher();
    }));
}

void ChatFeatureStateProvider::markAdvancedAIHintShown() {
    featureStateService_->markFeatureUsed(Feature::advancedAIHint);
}

void ChatFeatureStateProvider::markPromptsHintShown() {
    featureStateService_->markFeatureUsed(Feature::promptsHint);
}

bool ChatFeatureStateProvider::shouldShowAdvancedAITutorial() const {
    if (!featureAvailabilityService_->isAvailable(AppFeature::tutorialsAdvancedAIPrompts)) return false;
    const auto& state = featureStateService_->state.value();
    return state && state->launchState(Feature::advancedAITutorial).usedCount == 0;
}

void ChatFeatureStateProvider::markAdvancedAITutorialShown() {
    featureStateService_->markFeatureUsed(Feature::advancedAITutorial);
}

}  // namespace mirevan
