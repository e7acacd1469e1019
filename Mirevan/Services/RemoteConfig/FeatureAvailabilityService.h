#pragma once

#include <Mirevan/Services/RemoteConfig/AppFeature.h>
#include <Mirevan/Services/RemoteConfig/FeatureFlagsService.h>
#include <Mirevan/Services/RemoteConfig/MirevanFeatureFlags.h>

#include <Experiments/ExperimentsService.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace mirevan {

// Whether a feature is available to the current user now: the current language is among the
// feature's languages, its remote flag is on, its experiment (if any) is on and the features it
// depends on are available in turn. Nothing is cached.
class FeatureAvailabilityService {
public:
    enum class Language { english, japanese };

    struct Rule {
        std::set<Language> languages{Language::english, Language::japanese};
        std::optional<MirevanFeatureFlag> flag;
        std::optional<ExperimentsService::ExperimentFeature> experiment;
        std::vector<AppFeature> dependencies;
    };

    // The rule of every feature; a feature without one is available.
    static const std::map<AppFeature, Rule>& defaultRules();

    static std::shared_ptr<FeatureAvailabilityService> shared();

    FeatureAvailabilityService(std::shared_ptr<const ExperimentsService> experiments,
                               std::function<Language()> currentLanguage,
                               std::map<AppFeature, Rule> rules = defaultRules());

    // The session's flags; without one, flags take their defaults.
    std::shared_ptr<const FeatureFlagsService> featureFlagsService;

    bool isAvailable(AppFeature feature) const;

private:
    bool isAvailable(AppFeature feature, std::set<AppFeature>& visiting) const;

    std::shared_ptr<const ExperimentsService> experiments_;
    std::function<Language()> currentLanguage_;
    std::map<AppFeature, Rule> rules_;
};

}  // namespace mirevan
