#include <Mirevan/Networking/NetworkLoader/NetworkParser.h>
#include <Mirevan/Networking/NetworkLoader/ServerDateFormatter.h>

#include <Core/TimeZone.h>
#include <Logger/Logger.h>
#include <LoggerTesting/RecordingLogHandler.h>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

using Kind = NetworkParser::ParserError::Kind;

struct MessageDTO {
    static constexpr std::string_view codingTypeName = "MessageDTO";
    std::string id;
    platform::Date sentAt;

    template <class Coder>
    void coding(Coder& c) {
        c("id", id);
        c("sent_at", sentAt);
    }
};

QZResponseObject parsedResponse(std::string_view text) {
    return std::make_shared<const platform::JSONDocument>(platform::JSONDocument::parse(text));
}

template <class F>
Kind failureOf(F&& parse) {
    try {
        parse();
    } catch (const NetworkParser::ParserError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no ParserError";
    return Kind::parseError;
}

// 2024-05-01 13:45:09.123 UTC
constexpr double kSentAt = 1714571109.123;

TEST(NetworkParserTest, ServerDatesAreUtcWhateverTheDeviceTimeZone) {
    platform::TimeZone::setCurrent(platform::TimeZone::named("Asia/Tokyo"));
    const auto record =
        parseJSON<MessageDTO>(parsedResponse(R"({"id":"m1","sent_at":"2024-05-01T13:45:09.123Z"})"));
    EXPECT_NEAR(record.sentAt.timeIntervalSince1970(), kSentAt, 1e-6);
    EXPECT_EQ(serverDateFormatter()->string(platform::Date(kSentAt)), "2024-05-01T13:45:09.123Z");
    platform::TimeZone::setCurrent(std::nullopt);
}

TEST(NetworkParserTest, DecodesTheMemberUnderAKeyAndLetsTheCallerSetUpTheDecoder) {
    const auto record = parseJSON<MessageDTO>(
        parsedResponse(R"({"message":{"id":"m2","sent_at":1714571109}})"), "message",
        [](platform::JSONDecoder& decoder) {
            decoder.dateDecodingStrategy = platform::DateDecodingStrategy::secondsSince1970();
        });
    EXPECT_EQ(record.id, "m2");
    EXPECT_EQ(record.sentAt.timeIntervalSince1970(), 1714571109);
}

TEST(NetworkParserTest, Failures) {
    mirevan::testing::ScopedLogRecording recording;

    EXPECT_EQ(failureOf([] { parseJSON<MessageDTO>(std::nullopt); }), Kind::emptyData);
    EXPECT_EQ(failureOf([] { parseJSON<MessageDTO>(parsedResponse(R"({"other":{}})"), "message"); }),
              Kind::emptyData);
    EXPECT_EQ(failureOf([] { parseJSON<MessageDTO>(parsedResponse("[1]"), "message"); }), Kind::emptyData);
    EXPECT_EQ(failureOf([] { parseJSON<MessageDTO>(parsedResponse(R"({"id":"m3"})")); }), Kind::parseError);
    EXPECT_TRUE(recording->lines(LogLevelFlag::error).empty());

    EXPECT_EQ(failureOf([] { parseJSON<MessageDTO>(parsedResponse(R"("plain text")")); }),
              Kind::invalidResponse);
    EXPECT_EQ(recording->lines(LogLevelFlag::error),
              std::vector<std::string>{"Failed to parse object of type String to MessageDTO"});
}

TEST(NetworkParserTest, AcknowledgementIsExactlyTheBytesOfOK) {
    EXPECT_NO_THROW(NetworkParser::parseAcknowledgement(platform::Data(std::string_view("OK"))));
    EXPECT_EQ(failureOf([] { NetworkParser::parseAcknowledgement(platform::Data(std::string_view("ok"))); }),
              Kind::invalidResponse);
    EXPECT_EQ(failureOf([] { NetworkParser::parseAcknowledgement(platform::Data()); }),
              Kind::invalidResponse);
    EXPECT_EQ(failureOf([] { NetworkParser::parseAcknowledgement(parsedResponse(R"({"ok":true})")); }),
              Kind::invalidResponse);
    EXPECT_EQ(failureOf([] { NetworkParser::parseAcknowledgement(std::nullopt); }), Kind::emptyData);
}

}  // namespace
}  // namespace mirevan
