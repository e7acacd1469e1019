#include <Mirevan/Services/Sync/History/QZTokenizedEventDispatcher.h>

#include <Core/ErrorObject.h>
#include <Logger/Logger.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mirevan;

namespace {

class RecordingHandler final : public LogHandler {
public:
    void log(const LogMessage& message, LogLevelFlag, std::optional<LogCategoryFlag>, std::string_view,
             std::string_view, std::uint32_t) override {
        lines.push_back(message());
    }
    std::vector<std::string> lines;
};

}  // namespace

TEST(HistoryLogTests, AnAnswerThatDoesNotMapIsLoggedBySizeAndErrorNeverByItsText) {
    auto handler = std::make_shared<RecordingHandler>();
    const auto previous = Logger::shared().logHandlers();
    Logger::shared().setLogHandlers({handler});
    const auto payload =
        nlohmann::json::parse(R"({"messages":[{"text":"I feel so alone tonight"}],"more":7})");
    tokenized::logAnswerMappingFailure(
        payload, platform::ErrorObject("QZMappingError", 1,
                                       {{"NSLocalizedDescription", "\"more\" is not a Boolean"}}));
    Logger::shared().setLogHandlers(previous);

    ASSERT_EQ(handler->lines.size(), 1u);
    EXPECT_EQ(handler->lines[0].find("alone"), std::string::npos) << handler->lines[0];
    EXPECT_NE(handler->lines[0].find(std::to_string(payload.dump().size()) + " bytes"), std::string::npos)
        << handler->lines[0];
    EXPECT_NE(handler->lines[0].find("\"more\" is not a Boolean"), std::string::npos) << handler->lines[0];
}
