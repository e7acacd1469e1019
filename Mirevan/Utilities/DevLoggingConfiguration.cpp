#include <Mirevan/Utilities/DevLoggingConfiguration.h>

namespace mirevan {

DevLoggingConfiguration& DevLoggingConfiguration::shared() {
    static DevLoggingConfiguration configuration(DistributionEnvironment::store);
    return configuration;
}

DevLoggingConfiguration::DevLoggingConfiguration(DistributionEnvironment environment) : environment_(environment) {}

LogLevel DevLoggingConfiguration::logLevels() const {
    if (logLevels_) return *logLevels_;
    return environment_ == DistributionEnvironment::sandbox
               ? LogLevel::error | LogLevel::warning | LogLevel::info
               : LogLevel::error | LogLevel::warning;
}

LogCategories DevLoggingConfiguration::logCategories() const {
    if (logCategories_) return *logCategories_;
    return environment_ == DistributionEnvironment::sandbox ? LogCategories::all : LogCategories{};
}

bool DevLoggingConfiguration::fileLoggingEnabled() const {
    if (fileLoggingEnabled_) return *fileLoggingEnabled_;
    return environment_ == DistributionEnvironment::sandbox;
}

}  // namespace mirevan
