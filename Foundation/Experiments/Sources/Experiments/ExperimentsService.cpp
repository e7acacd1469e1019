#include <Experiments/ExperimentsService.h>

#include <Analytics/Analytics.h>
#include <KeyValueStorage/DevConfiguration.h>

namespace mirevan {

const std::vector<ExperimentsService::ExperimentFeature>& ExperimentsService::allFeatures() {
    static const auto features = [] {
        std::vector<ExperimentFeature> all;
        for (const auto& entry : codingRawValues(ExperimentFeature{}).cases) all.push_back(entry.first);
        return all;
    }();
    return features;
}

bool ExperimentsService::builtInDefault(ExperimentFeature) {
    return false;
}

std::shared_ptr<ExperimentsService> ExperimentsService::shared() {
    static auto service = std::make_shared<ExperimentsService>();
    return service;
}

ExperimentsService::ExperimentsService(std::shared_ptr<const RemoteConfigReading> remoteConfig)
    : remoteConfig_(std::move(remoteConfig)) {}

void ExperimentsService::setRemoteConfig(std::shared_ptr<const RemoteConfigReading> remoteConfig) {
    remoteConfig_ = std::move(remoteConfig);
}

bool ExperimentsService::isEnabled(ExperimentFeature feature) const {
    const std::string key(platform::rawValue(feature));
    const auto overridden = overrides().value();
    if (auto it = overridden.find(feature); it != overridden.end()) return it->second;
    if (remoteConfig_) {
        if (auto remote = remoteConfig_->boolValue(key)) return *remote;
    }
    return builtInDefault(feature);
}

void ExperimentsService::reportExperimentName() const {
    auto name = remoteConfig_ ? remoteConfig_->stringValue(std::string(experimentNameKey)) : std::nullopt;
    Analytics::setUserProperties({{std::string(experimentNameProperty), name.value_or("no experiment")}});
}

DevStorage<std::map<ExperimentsService::ExperimentFeature, bool>>& ExperimentsService::overrides() {
    static DevStorage<std::map<ExperimentFeature, bool>> storage{
        std::string(DevConfiguration::Keys::experiments), {}};
    return storage;
}

}  // namespace mirevan
