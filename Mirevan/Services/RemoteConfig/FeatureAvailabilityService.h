#pragma once

#include <Mirevan/Services/RemoteConfig/AppFeature.h>
#include <Mirevan/Services/RemoteConfig/FeatureFlagsService.h>
#include <Mirevan/Services/RemoteConfig/MirevanFeatureFlags.h>
#include <Mirevan/Services/RemoteConfig/WhatsNewFeatureKind.h>

#include <Mirevan/Services/Language/Language.h>

#include <Experiments/ExperimentsService.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace mirevan {

class LanguageService;

// Whether a feature is available to the current user now: the app's current language is among the
// feature's languages, its remote flag is on, its experiment (if any) is on and the features it
// depends on are available in turn. Nothing is cached.
class FeatureAvailabilityService {
public:
    using Language = mirevan::Language;

    struct Rule {
        std::set<Language> languages{Language::english, Language::japanese};
        std::optional<MirevanFeatureFlag> flag;
        std::optional<ExperimentsService::ExperimentFeature> experiment;
        std::vector<AppFeature> dependencies;
    };

    // The rule of every feature.
    static const std::map<AppFeature, Rule>& defaultRules();

    // Over the shared experiments and language services.
    static std::shared_ptr<FeatureAvailabilityService> shared();

    // A feature that `rules` does not name is unavailable.
    FeatureAvailabilityService(std::shared_ptr<const ExperimentsService> experiments,
                               std::shared_ptr<const LanguageService> languageService,
                               std::map<AppFeature, Rule> rules = defaultRules());

    // The session's flags; without one, flags take their defaults.
    std::shared_ptr<const FeatureFlagsService> featureFlagsService;

    bool isAvailable(AppFeature feature) const;
    // Whether a what's-new story leading there may be shown: the places every user has always may;
    // the others follow the app feature behind them.
    bool isAvailable(WhatsNewFeatureKind feature) const;

    // The object layer's questions.
    bool isQuestsAvailable() const { return isAvailable(AppFeature::quests); }
    bool isVoiceMessageAvailable() const { return isAvailable(AppFeature::voiceMessages); }
    bool isMemoryAvailable() const { return isAvailable(AppFeature::memory); }
    bool isAdvancedAIWithBlurAvailable() const { return isAvailable(AppFeature::advancedAIBlur); }
    bool isAdvancedPromptsAvailable() const { return isAvailable(AppFeature::prompts); }
    bool isPersonalityCardsAvailable() const { return isAvailable(AppFeature::personalityCards); }
    bool isStableDiffusionImageAvailable() const { return isAvailable(AppFeature::stableDiffusionImage); }

private:
    bool isAvailable(AppFeature feature, std::set<AppFeature>& visiting) const;

    std::shared_ptr<const ExperimentsService> experiments_;
    std::shared_ptr<const LanguageService> languageService_;
    std::map<AppFeature, Rule> rules_;
};

}  // namespace mirevan
