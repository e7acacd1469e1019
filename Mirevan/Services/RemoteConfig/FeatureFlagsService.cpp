#include <Mirevan/Services/RemoteConfig/FeatureFlagsService.h>

#include <Core/Date.h>
#include <KeyValueStorage/DevConfiguration.h>
#include <Logger/Logger.h>
#include <Networking/ApiClientProtocol.h>

namespace mirevan {

FeatureFlagsService::ForcedValue FeatureFlagsService::developerForcedValue() {
    return [](const MirevanFeatureFlag& flag) -> std::optional<bool> {
        const DevStorage<std::map<std::string, bool>> storage{
            std::string(DevConfiguration::Keys::featureFlags), {}};
        const auto forced = storage.value();
        auto it = forced.find(flag.featureName);
        return it == forced.end() ? std::nullopt : std::optional(it->second);
    };
}

FeatureFlagsService::FeatureFlagsService(std::shared_ptr<ApiClientProtocol> apiClient,
                                         std::shared_ptr<ExperimentsConfigStoring> store,
                                         std::optional<double> cacheLifetime, ForcedValue forcedValue)
    : apiClient_(std::move(apiClient)),
      store_(std::move(store)),
      cacheLifetime_(cacheLifetime),
      forcedValue_(std::move(forcedValue)) {}

platform::Task<void> FeatureFlagsService::loadInitialConfiguration() {
    if (store_ && cacheLifetime_) {
        if (auto stored = store_->load()) {
            const double age =
                platform::Date::now().timeIntervalSince1970() - stored->lastUpdate.timeIntervalSince1970();
            // A date in the future (clock set back) does not count as fresh.
            if (age >= 0 && age < *cacheLifetime_) {
                use(*stored);
                co_return;
            }
        }
    }
    try {
        auto response = co_await apiClient_->send(FeatureFlagsApi::GetFeatureFlags{});
        apply(response, Experiments::ConfigLoadSource::restart);
    } catch (const std::exception& error) {
        LogError(std::string("Failed to load feature flags, using the defaults: ") + error.what());
    }
}

void FeatureFlagsService::apply(const GetFeatureFlagsResponse& response,
                                Experiments::ConfigLoadSource source) {
    auto config = ExperimentsConfig::make(response, source);
    use(config);
    store(config);
}

void FeatureFlagsService::use(const ExperimentsConfig& config) {
    session_->sync([&] {
        sessionValues_ = config.features;
        sessionCohorts_ = config.cohorts;
    });
}

void FeatureFlagsService::store(const ExperimentsConfig& config) {
    if (!store_) return;
    try {
        store_->save(config);
    } catch (const std::exception& error) {
        LogError(std::string("Failed to store feature flags: ") + error.what());
    }
}

bool FeatureFlagsService::isEnabled(const MirevanFeatureFlag& flag) const {
    if (forcedValue_) {
        if (auto forced = forcedValue_(flag)) return *forced;
    }
    return onSession([&] {
        auto it = sessionValues_.find(flag.featureName);
        return it == sessionValues_.end() ? flag.defaultValue : it->second;
    });
}

std::vector<std::string> FeatureFlagsService::sessionCohorts() const {
    return onSession([&] { return sessionCohorts_; });
}

std::map<std::string, bool> FeatureFlagsService::sessionValues() const {
    return onSession([&] { return sessionValues_; });
}

}  // namespace mirevan
