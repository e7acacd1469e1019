#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>

#include <Mirevan/Services/Language/LanguageService.h>

namespace mirevan {

const std::map<AppFeature, FeatureAvailabilityService::Rule>& FeatureAvailabilityService::defaultRules() {
    using L = Language;
    using F = MirevanFeatureFlags;
    const std::set<Language> both{L::english, L::japanese};
    const std::set<Language> english{L::english};
    // Every feature but localization follows a remote flag of its own, in both languages except the
    // personalization questionnaires, which exist in English only.
    const auto flag = [&](const MirevanFeatureFlag& f, std::set<Language> languages) {
        return Rule{std::move(languages), f, std::nullopt, {}};
    };
    static const std::map<AppFeature, Rule> rules{
        {AppFeature::onboardingPersonalization, flag(F::onboardingPersonalization, english)},
        {AppFeature::onboardingPersonalizationV2, flag(F::onboardingPersonalizationV2, english)},
        {AppFeature::onboardingInterestsAblation, flag(F::onboardingInterestsAblation, both)},
        {AppFeature::onboardingDisclaimer, flag(F::onboardingDisclaimer, both)},
        {AppFeature::voiceCallRemoteASR, flag(F::voiceCallRemoteASR, both)},
        {AppFeature::eoqVoiceActivityDetector, flag(F::eoqVoiceActivityDetector, both)},
        {AppFeature::localization,
         Rule{both, std::nullopt, ExperimentsService::ExperimentFeature::localization, {}}},
        {AppFeature::advancedAI, flag(F::advancedAI, both)},
        {AppFeature::advancedAIBlur, flag(F::advancedAIBlur, both)},
        {AppFeature::advancedAIInfoV2, flag(F::advancedAIInfoV2, both)},
        {AppFeature::advancedAiHintAfterFte, flag(F::advancedAiHintAfterFte, both)},
        {AppFeature::ar, flag(F::ar, both)},
        {AppFeature::bodyTypeCustomization, flag(F::bodyTypeCustomization, both)},
        {AppFeature::diaryRedesign, flag(F::diaryRedesign, both)},
        {AppFeature::hints, flag(F::hints, both)},
        {AppFeature::memory, flag(F::memory, both)},
        {AppFeature::navigationAndInputPanelRedesign, flag(F::navigationAndInputPanelRedesign, both)},
        {AppFeature::onetimeTokenAuth, flag(F::onetimeTokenAuth, both)},
        {AppFeature::personalityCards, flag(F::personalityCards, both)},
        {AppFeature::pfpNovember22Fallback, flag(F::pfpNovember22Fallback, both)},
        {AppFeature::prompts, flag(F::prompts, both)},
        {AppFeature::promptsEnvironment, flag(F::promptsEnvironment, both)},
        {AppFeature::quests, flag(F::quests, both)},
        {AppFeature::stableDiffusionImage, flag(F::stableDiffusionImage, both)},
        {AppFeature::tavelPromo, flag(F::tavelPromo, both)},
        {AppFeature::tutorialsAdvancedAIPrompts, flag(F::tutorialsAdvancedAIPrompts, both)},
        {AppFeature::voiceCall, flag(F::voiceCall, both)},
        {AppFeature::voiceMessages, flag(F::voiceMessages, both)},
    };
    return rules;
}

std::shared_ptr<FeatureAvailabilityService> FeatureAvailabilityService::shared() {
    static const auto service =
        std::make_shared<FeatureAvailabilityService>(ExperimentsService::shared(), LanguageService::shared());
    return service;
}

FeatureAvailabilityService::FeatureAvailabilityService(std::shared_ptr<const ExperimentsService> experiments,
                                                       std::shared_ptr<const LanguageService> languageService,
                                                       std::map<AppFeature, Rule> rules)
    : experiments_(std::move(experiments)),
      languageService_(std::move(languageService)),
      rules_(std::move(rules)) {}

bool FeatureAvailabilityService::isAvailable(AppFeature feature) const {
    std::set<AppFeature> visiting;
    return isAvailable(feature, visiting);
}

bool FeatureAvailabilityService::isAvailable(WhatsNewFeatureKind feature) const {
    using W = WhatsNewFeatureKind;
    switch (feature) {
        case W::storeItem:
        case W::storeCategory:
        case W::startMission:
        case W::chat:
        case W::mainScreen:
        case W::missions:
        case W::profile:
        case W::reroll:
        case W::settings:
        case W::storefront:
            return true;
        case W::prompts:
            return isAvailable(AppFeature::prompts);
        case W::advancedAI:
            return isAvailable(AppFeature::advancedAI);
        case W::ar:
        case W::arPhoto:
            return isAvailable(AppFeature::ar);
        case W::diary:
            return isAvailable(AppFeature::diaryRedesign);
        case W::memory:
            return isAvailable(AppFeature::memory);
        case W::voiceCalls:
            return isAvailable(AppFeature::voiceCall);
        case W::quests:
            return isAvailable(AppFeature::quests);
    }
    return false;
}

bool FeatureAvailabilityService::isAvailable(AppFeature feature, std::set<AppFeature>& visiting) const {
    auto it = rules_.find(feature);
    if (it == rules_.end()) return false;
    // A dependency cycle in the rules makes the features on it unavailable instead of recursing forever.
    if (!visiting.insert(feature).second) return false;
    const Rule& rule = it->second;
    if (!languageService_ || !rule.languages.contains(languageService_->currentLanguage())) return false;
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
