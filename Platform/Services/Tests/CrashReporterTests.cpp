#include <Services/CrashReporter.h>

#include <gtest/gtest.h>

namespace platform::services {
namespace {

TEST(CrashReporterTest, KeepsTheLatestLinesUpToItsCapacity) {
    CrashReporter reporter(2);
    reporter.log("a");
    reporter.log("b");
    reporter.log("c");
    EXPECT_EQ(reporter.logLines(), (std::vector<std::string>{"b", "c"}));
    reporter.clear();
    EXPECT_TRUE(reporter.logLines().empty());
}

}  // namespace
}  // namespace platform::services
