#include "KeyValueStorage/DevConfiguration.h"

namespace mirevan {

DevConfiguration& DevConfiguration::shared() {
    static DevConfiguration configuration;
    return configuration;
}

namespace {

bool isSandbox(DistributionEnvironment environment) {
    return environment == DistributionEnvironment::sandbox;
}

}  // namespace

DevConfiguration::DevConfiguration(DistributionEnvironment environment)
    : logLevels(std::string(Keys::logLevels), isSandbox(environment)
                                                  ? LogLevel::error | LogLevel::warning | LogLevel::info
                                                  : LogLevel::error | LogLevel::warning),
      logCategories(std::string(Keys::logCategories),
                    isSandbox(environment) ? LogCategories::all : LogCategories{}),
      fileLoggingEnabled(std::string(Keys::fileLoggingEnabled), isSandbox(environment)),
      environment_(environment) {}

}  // namespace mirevan
