#pragma once

#include <Logger/LogCategories.h>
#include <Logger/LogLevel.h>

#include <optional>

namespace mirevan {

// Where this build was distributed from: a test build (sandbox) or the store.
enum class DistributionEnvironment { sandbox, store };

// The developer settings the logging start-up reads. Values the developer never set fall back to
// defaults that depend on the distribution environment.
class DevLoggingConfiguration {
public:
    static DevLoggingConfiguration& shared();

    explicit DevLoggingConfiguration(DistributionEnvironment environment);

    DistributionEnvironment environment() const { return environment_; }

    // Unset: error, warning and info in the sandbox; error and warning otherwise.
    LogLevel logLevels() const;
    void setLogLevels(std::optional<LogLevel> levels) { logLevels_ = levels; }

    // Unset: every category in the sandbox; none otherwise.
    LogCategories logCategories() const;
    void setLogCategories(std::optional<LogCategories> categories) { logCategories_ = categories; }

    // Unset: on only in the sandbox.
    bool fileLoggingEnabled() const;
    void setFileLoggingEnabled(std::optional<bool> enabled) { fileLoggingEnabled_ = enabled; }

private:
    DistributionEnvironment environment_;
    std::optional<LogLevel> logLevels_;
    std::optional<LogCategories> logCategories_;
    std::optional<bool> fileLoggingEnabled_;
};

}  // namespace mirevan
