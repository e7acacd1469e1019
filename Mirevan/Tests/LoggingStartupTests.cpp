#include <Mirevan/Utilities/Logging/CrashReporterLogHandler.h>
#include <Mirevan/Utilities/Logging/FrameworkLogHandler.h>
#include <Mirevan/Utilities/Logging/LoggingStartup.h>

#include <CoreTesting/TemporaryHome.h>
#include <KeyValueStorage/DevConfiguration.h>
#include <Logger/Logger.h>
#include <Runtime/Diagnostics.h>
#include <Services/CrashReporter.h>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

TEST(LoggingStartupTest, InstallsBothHandlersAndTakesOverPlatformDiagnostics) {
    platform::TemporaryHome home;
    DevConfiguration devConfig(DistributionEnvironment::store);
    auto& reporter = platform::services::CrashReporter::shared();
    reporter.clear();

    startLogging(devConfig);
    const auto handlers = Logger::shared().logHandlers();
    ASSERT_EQ(handlers.size(), 2u);
    EXPECT_NE(dynamic_cast<FrameworkLogHandler*>(handlers[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<CrashReporterLogHandler*>(handlers[1].get()), nullptr);

    platform::reportDiagnostic(platform::DiagnosticLevel::warning, "store file moved aside");
    LogDebug("not for crash reports");
    LogInfo("POST > https://h/api/profile -d {\"name\":\"Ada\"}");
    EXPECT_EQ(reporter.logLines(), std::vector<std::string>{"\u26A0\uFE0F store file moved aside"});

    platform::setDiagnosticSink({});
    Logger::shared().setLogHandlers({});
}

}  // namespace
}  // namespace mirevan
