#include <Experiments/ExperimentsConfig.h>

namespace mirevan {

ExperimentsConfig ExperimentsConfig::make(const GetFeatureFlagsResponse& response,
                                          Experiments::ConfigLoadSource source) {
    ExperimentsConfig config;
    for (const auto& element : response.features) {
        if (auto feature = element.value()) config.features[feature->featureName] = feature->featureValue;
    }
    config.cohorts = response.backendCohortIDs;
    config.lastUpdate = platform::Date::now();
    config.analyticsInfo = {source, false};
    return config;
}

}  // namespace mirevan
