#pragma once

#include <Experiments/FeatureFlagsApi.h>

#include <Core/Coding.h>
#include <Core/Date.h>

#include <map>
#include <string>
#include <vector>

namespace mirevan {

namespace Experiments {

// Where a configuration came from.
enum class ConfigLoadSource { login, signup, restart };

constexpr auto codingRawValues(ConfigLoadSource) {
    return platform::rawValues<ConfigLoadSource>({
        {ConfigLoadSource::login, "login"},
        {ConfigLoadSource::signup, "signup"},
        {ConfigLoadSource::restart, "restart"},
    });
}

}  // namespace Experiments

// The user's backend experiments as kept on disk.
struct ExperimentsConfig {
    struct AnalyticsInfo {
        Experiments::ConfigLoadSource source = Experiments::ConfigLoadSource::restart;
        bool isLoadedEventSent = false;

        template <class Coder>
        void coding(Coder& c) {
            c("source", source);
            c("isLoadedEventSent", isLoadedEventSent);
        }
        friend bool operator==(const AnalyticsInfo&, const AnalyticsInfo&) = default;
    };

    std::map<std::string, bool> features;
    std::vector<std::string> cohorts;
    platform::Date lastUpdate;
    AnalyticsInfo analyticsInfo;

    // Features from the answer's list (elements that failed to decode are skipped), cohorts from its
    // cohort ids, `lastUpdate` now.
    static ExperimentsConfig make(const GetFeatureFlagsResponse& response,
                                  Experiments::ConfigLoadSource source);

    template <class Coder>
    void coding(Coder& c) {
        c("features", features);
        c("cohorts", cohorts);
        c("lastUpdate", lastUpdate);
        c("analyticsInfo", analyticsInfo);
    }
    friend bool operator==(const ExperimentsConfig&, const ExperimentsConfig&) = default;
};

}  // namespace mirevan
