#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace platform::services {

// The remote-configuration service. "Remote" values come from a local JSON file (one object of
// key -> string, number or Bool); defaults are registered in code. A fetch reads the file unless the
// last successful fetch is younger than the allowed age; activate makes the fetched values current.
// Safe to call from any thread.
class RemoteConfig {
public:
    enum class Source { staticValue, defaultValue, remote };
    enum class FetchStatus { success, throttled, failure };

    struct Value {
        std::string stringValue;  // empty for a static value
        Source source = Source::staticValue;

        std::optional<double> numberValue() const;
        // "true"/"1"/"yes" (any case) are true, the rest false.
        bool boolValue() const;
    };

    static RemoteConfig& shared();

    explicit RemoteConfig(std::string sourceFile = {});

    void setSourceFile(std::string path);
    void setDefaults(std::map<std::string, std::string> defaults);

    // Reads the source file unless the last successful fetch is younger than `maxAgeSeconds`
    // (platform clock). A missing or unreadable file fails and keeps what was fetched before.
    FetchStatus fetch(double maxAgeSeconds);
    // Makes the fetched values current; true when they differ from the current ones.
    bool activate();

    Value value(const std::string& key) const;
    // The current remote values, as text.
    std::map<std::string, std::string> remoteValues() const;

    // What tests read back: how many fetches were asked for, and with what age.
    int fetchCount() const;
    std::optional<double> lastMaxAge() const;

private:
    mutable std::mutex mutex_;
    std::string sourceFile_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    std::optional<double> lastSuccessfulFetch_;
    std::optional<double> lastMaxAge_;
    int fetchCount_ = 0;
};

}  // namespace platform::services
