#include <LoggerTesting/RecordingLogHandler.h>

#include <Core/ErrorObject.h>
#include <Logger/LogServerError.h>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

using platform::ErrorObject;

class LogServerErrorTest : public ::testing::Test {
protected:
    void SetUp() override { Logger::shared().setLogHandlers({handler}); }
    void TearDown() override { Logger::shared().setLogHandlers({}); }
    std::shared_ptr<testing::RecordingLogHandler> handler = std::make_shared<testing::RecordingLogHandler>();
};

TEST_F(LogServerErrorTest, ConnectionProblemsAreNotLogged) {
    for (auto code : {-1009, -1001, -1005, -1004, -1003, -999}) LogServerError(ErrorObject::urlError(code));
    for (auto code : {51, 57, 60, 65, 50}) LogServerError(ErrorObject::posixError(code));
    EXPECT_TRUE(handler->entries().empty());
}

TEST_F(LogServerErrorTest, OtherFailuresAreLoggedAsErrorsAtTheCallersLocation) {
    const auto dataNotAllowed = ErrorObject::urlError(-1020);
    const ErrorObject refused("NSPOSIXErrorDomain", 61);
    const ErrorObject other("SomeDomain", -1009, {{"NSLocalizedDescription", "Broken"}});
    const std::uint32_t line = __LINE__ + 1;
    LogServerError(dataNotAllowed);
    LogServerError(refused);
    LogServerError(other);

    const auto entries = handler->entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text,
              "Network operation failed with error: " + dataNotAllowed.localizedDescription());
    EXPECT_EQ(entries[2].text, "Network operation failed with error: Broken");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].level, LogLevelFlag::error);
        EXPECT_EQ(entries[i].category, std::nullopt);
        EXPECT_EQ(entries[i].line, line + i);
    }
}

}  // namespace
}  // namespace mirevan
