#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>

namespace mirevan {

const std::map<AppFeature, FeatureAvailabilityService::Rule>& FeatureAvailabilityService::defaultRules() {
    using L = Language;
    using F = MirevanFeatureFlags;
    static const std::map<AppFeature, Rule> rules{
        {AppFeature::onboardingPersonalization,
         {{L::english}, F::onboardingPersonalization, std::nullopt, {}}},
        {AppFeature::onboardingPersonalizationV2,
         {{L::english}, F::onboardingPersonalizationV2, std::nullopt, {}}},
        {AppFeature::onboardingInterestsAblation,
         {{L::english, L::japanese}, F::onboardingInterestsAblation, std::nullopt, {}}},
        {AppFeature::onboardingDisclaimer,
         {{L::english, L::japanese}, F::onboardingDisclaimer, std::nullopt, {}}},
        {AppFeature::voiceCallRemoteASR,
         {{L::english, L::japanese}, F::voiceCallRemoteASR, std::nullopt, {}}},
        {AppFeature::eoqVoiceActivityDetector,
         {{L::english, L::japanese}, F::eoqVoiceActivityDetector, std::nullopt, {}}},
        {AppFeature::localization,
         {{L::english, L::japanese}, std::nullopt, ExperimentsService::ExperimentFeature::localization, {}}},
    };
    return rules;
}

std::shared_ptr<FeatureAvailabilityService> FeatureAvailabilityService::shared() {
    static auto service = std::make_shared<FeatureAvailabilityService>(ExperimentsService::shared(),
                                                                       [] { return Language::english; });
    return service;
}

FeatureAvailabilityService::FeatureAvailabilityService(std::shared_ptr<const ExperimentsService> experiments,
                                                       std::function<Language()> currentLanguage,
                                                       std::map<AppFeature, Rule> rules)
    : experiments_(std::move(experiments)),
      currentLanguage_(std::move(currentLanguage)),
      rules_(std::move(rules)) {}

bool FeatureAvailabilityService::isAvailable(AppFeature feature) const {
    std::set<AppFeature> visiting;
    return isAvailable(feature, visiting);
}

bool FeatureAvailabilityService::isAvailable(AppFeature feature, std::set<AppFeature>& visiting) const {
    auto it = rules_.find(feature);
    if (it == rules_.end()) return true;
    // A dependency cycle in the rules makes the features on it unavailable instead of recursing forever.
    if (!visiting.insert(feature).second) return false;
    const Rule& rule = it->second;
    if (currentLanguage_ && !rule.languages.contains(currentLanguage_())) return false;
    if (rule.flag) {
        const bool on =
            featureFlagsService ? featureFlagsService->isEnabled(*rule.flag) : rule.flag->defaultValue;
        if (!on) return false;
    }
    if (rule.experiment && !(experiments_ && experiments_->isEnabled(*rule.experiment))) return false;
    for (auto dependency : rule.dependencies) {
        if (!isAvailable(dependency, visiting)) return false;
    }
    visiting.erase(feature);
    return true;
}

}  // namespace mirevan
