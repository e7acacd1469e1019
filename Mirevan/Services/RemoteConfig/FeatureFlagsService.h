#pragma once

#include <Mirevan/Services/RemoteConfig/MirevanFeatureFlags.h>

#include <Experiments/ExperimentsConfigStoring.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Task.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

class ApiClientProtocol;

// The session's remote feature flags. A flag's value is the forced value when the hook gives one,
// else what the server reported this session, else the flag's default. Flags are read from any
// thread; the session's values live on a serial queue of their own.
class FeatureFlagsService {
public:
    using ForcedValue = std::function<std::optional<bool>(const MirevanFeatureFlag&)>;

    // The developer configuration's forced flags ("featureFlags", by flag name).
    static ForcedValue developerForcedValue();

    // A stored configuration younger than `cacheLifetime` seconds is used without asking the server;
    // without a lifetime the server is always asked.
    FeatureFlagsService(std::shared_ptr<ApiClientProtocol> apiClient,
                        std::shared_ptr<ExperimentsConfigStoring> store, std::optional<double> cacheLifetime,
                        ForcedValue forcedValue = {});

    // Loads the flags: from the store when fresh enough, else from the server (storing the answer).
    // When the server fails the defaults stay in force. Never throws.
    platform::Task<void> loadInitialConfiguration();
    // Takes the flags that came with a sign-in or sign-up answer.
    void apply(const GetFeatureFlagsResponse& response, Experiments::ConfigLoadSource source);

    bool isEnabled(const MirevanFeatureFlag& flag) const;
    std::vector<std::string> sessionCohorts() const;
    std::map<std::string, bool> sessionValues() const;

private:
    void use(const ExperimentsConfig& config);
    void store(const ExperimentsConfig& config);

    std::shared_ptr<ApiClientProtocol> apiClient_;
    std::shared_ptr<ExperimentsConfigStoring> store_;
    std::optional<double> cacheLifetime_;
    ForcedValue forcedValue_;

    // Runs `read` on the session's values and answers what it returns.
    template <class F>
    auto onSession(F read) const {
        decltype(read()) result{};
        session_->sync([&] { result = read(); });
        return result;
    }

    std::shared_ptr<platform::DispatchQueue> session_ =
        std::make_shared<platform::DispatchQueue>("FeatureFlags");
    std::map<std::string, bool> sessionValues_;
    std::vector<std::string> sessionCohorts_;
};

}  // namespace mirevan
