#include <Mirevan/Services/Sync/History/QZTokenizedEventDispatcher.h>

#include <Core/ErrorObject.h>
#include <Logger/Logger.h>
#include <LoggerTesting/RecordingLogHandler.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mirevan;

TEST(HistoryLogTests, AnAnswerThatDoesNotMapIsLoggedBySizeAndErrorNeverByItsText) {
    mirevan::testing::ScopedLogRecording recording;
    const auto payload =
        nlohmann::json::parse(R"({"messages":[{"text":"I feel so alone tonight"}],"more":7})");
    tokenized::logAnswerMappingFailure(
        payload, platform::ErrorObject("QZMappingError", 1,
                                       {{"NSLocalizedDescription", "\"more\" is not a Boolean"}}));
    const auto lines = recording->lines();

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("alone"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(std::to_string(payload.dump().size()) + " bytes"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"more\" is not a Boolean"), std::string::npos) << lines[0];
}
