#include <Mirevan/Networking/NetworkLoader/NetworkParser.h>
#include <Mirevan/Networking/NetworkLoader/ServerDateFormatter.h>

#include <Core/TimeZone.h>
#include <Logger/Logger.h>
#include <LoggerTesting/RecordingLogHandler.h>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

using ParserErrorKind = NetworkParser::ParserError::Kind;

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
ParserErrorKind failureOf(F&& parse) {
    try {
        parse();
    } catch (const NetworkParser::ParserError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no ParserError";
    return ParserErrorKind::parseError;
}

// 2024-05-01 13:45:09.123 UTC
constexpr double kSentAt = 1714571109.123;

TEST(NetworkParserTest, ServerDatesAreUtcWhateverTheDeviceTimeZone) {
    platform::TimeZone::setCurrent(platform::TimeZone::named("Asia/Tokyo"));
    const auto record = NetworkParser::parseJSON<MessageDTO>(
        parsedResponse(R"({"id":"m1","sent_at":"2024-05-01T13:45:09.123Z"})"));
    EXPECT_NEAR(record.sentAt.timeIntervalSince1970(), kSentAt, 1e-6);
    EXPECT_EQ(serverDateFormatter()->string(platform::Date(kSentAt)), "2024-05-01T13:45:09.123Z");
    platform::TimeZone::setCurrent(std::nullopt);
}

TEST(NetworkParserTest, DecodesTheMemberUnderAKeyAndLetsTheCallerSetUpTheDecoder) {
    const auto record = NetworkParser::parseJSON<MessageDTO>(
        parsedResponse(R"({"message":{"id":"m2","sent_at":1714571109}})"), "message",
        [](platform::JSONDecoder& decoder) {
            decoder.dateDecodingStrategy = platform::DateDecodingStrategy::secondsSince1970();
        });
    EXPECT_EQ(record.id, "m2");
    EXPECT_EQ(record.sentAt.timeIntervalSince1970(), 1714571109);
}

TEST(NetworkParserTest, Failures) {
    mirevan::testing::ScopedLogRecording recording;

    EXPECT_EQ(failureOf([] { NetworkParser::parseJSON<MessageDTO>(std::nullopt); }),
              ParserErrorKind::emptyData);
    EXPECT_EQ(
        failureOf([] { NetworkParser::parseJSON<MessageDTO>(parsedResponse(R"({"other":{}})"), "message"); }),
        ParserErrorKind::emptyData);
    EXPECT_EQ(failureOf([] { NetworkParser::parseJSON<MessageDTO>(parsedResponse("[1]"), "message"); }),
              ParserErrorKind::emptyData);
    EXPECT_EQ(failureOf([] { NetworkParser::parseJSON<MessageDTO>(parsedResponse(R"({"id":"m3"})")); }),
              ParserErrorKind::parseError);
    EXPECT_TRUE(recording->lines(LogLevelFlag::error).empty());

    // A scalar is never a record: logged, and a parse error wrapping invalidResponse.
    for (const char* scalar : {R"("plain text")", "12", "null"}) {
        try {
            NetworkParser::parseJSON<MessageDTO>(parsedResponse(R"({"message":)" + std::string(scalar) + "}"),
                                                 "message");
            ADD_FAILURE() << scalar << " parsed";
        } catch (const NetworkParser::ParserError& error) {
            EXPECT_EQ(error.kind(), ParserErrorKind::parseError) << scalar;
            EXPECT_THROW(std::rethrow_exception(error.underlying()), NetworkParser::ParserError);
        }
    }
    EXPECT_EQ(recording->lines(LogLevelFlag::error),
              (std::vector<std::string>{"Failed to parse object of type String as MessageDTO",
                                        "Failed to parse object of type Number as MessageDTO",
                                        "Failed to parse object of type NSNull as MessageDTO"}));
}

TEST(NetworkParserTest, AcknowledgementIsExactlyTheBytesOfOK) {
    EXPECT_NO_THROW(NetworkParser::parseOK(platform::Data(std::string_view("OK"))));
    EXPECT_EQ(failureOf([] { NetworkParser::parseOK(platform::Data(std::string_view("ok"))); }),
              ParserErrorKind::invalidResponse);
    EXPECT_EQ(failureOf([] { NetworkParser::parseOK(platform::Data(std::string_view("OK\n"))); }),
              ParserErrorKind::invalidResponse);
    EXPECT_EQ(failureOf([] { NetworkParser::parseOK(platform::Data()); }), ParserErrorKind::invalidResponse);
    EXPECT_EQ(failureOf([] { NetworkParser::parseOK(parsedResponse(R"({"ok":true})")); }),
              ParserErrorKind::invalidResponse);
    EXPECT_EQ(failureOf([] { NetworkParser::parseOK(std::nullopt); }), ParserErrorKind::emptyData);
}

}  // namespace
}  // namespace mirevan
