#include <Mirevan/Utilities/Logging/LoggingStartup.h>

#include <KeyValueStorage/DevConfiguration.h>
#include <Mirevan/Utilities/Logging/CrashReporterLogHandler.h>
#include <Mirevan/Utilities/Logging/FrameworkLogHandler.h>

#include <Logger/Logger.h>
#include <Runtime/Diagnostics.h>

namespace mirevan {
namespace {

void logDiagnostic(platform::DiagnosticLevel level, std::string_view text) {
    const auto message = [text] { return std::string(text); };
    switch (level) {
        case platform::DiagnosticLevel::error:
            LogError(message);
            break;
        case platform::DiagnosticLevel::warning:
            LogWarn(message);
            break;
        case platform::DiagnosticLevel::info:
            LogInfo(message);
            break;
        case platform::DiagnosticLevel::debug:
            LogDebug(message);
            break;
    }
}

}  // namespace

void startLogging(const DevConfiguration& devConfig) {
    auto frameworkHandler = std::make_shared<FrameworkLogHandler>(devConfig.logLevels.value(),
                                                                  devConfig.logCategories.value(), devConfig);
    FrameworkLogHandler::configureOutputs(devConfig);
    auto crashReporterHandler = std::make_shared<CrashReporterLogHandler>();
    Logger::shared().setLogHandlers({std::move(frameworkHandler), std::move(crashReporterHandler)});
    platform::setDiagnosticSink(logDiagnostic);
}

}  // namespace mirevan
