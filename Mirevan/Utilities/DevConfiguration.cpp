#include <Mirevan/Utilities/DevConfiguration.h>

namespace mirevan {

DevConfiguration& DevConfiguration::shared() {
    static DevConfiguration configuration(DistributionEnvironment::store);
    return configuration;
}

DevConfiguration::DevConfiguration(DistributionEnvironment environment) : environment_(environment) {}

LogLevel DevConfiguration::logLevels() const {
    if (logLevels_) return *logLevels_;
    return environment_ == DistributionEnvironment::sandbox
               ? LogLevel::error | LogLevel::warning | LogLevel::info
               : LogLevel::error | LogLevel::warning;
}

LogCategories DevConfiguration::logCategories() const {
    if (logCategories_) return *logCategories_;
    return environment_ == DistributionEnvironment::sandbox ? LogCategories::all : LogCategories{};
}

bool DevConfiguration::fileLoggingEnabled() const {
    if (fileLoggingEnabled_) return *fileLoggingEnabled_;
    return environment_ == DistributionEnvironment::sandbox;
}

}  // namespace mirevan
