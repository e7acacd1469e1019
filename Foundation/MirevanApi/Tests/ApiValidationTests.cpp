#include <MirevanApi/ApiDateFormat.h>
#include <MirevanApi/ApiResponseValidator.h>
#include <MirevanApi/UrlDTO.h>

#include <Core/Date.h>
#include <Core/TimeZone.h>

#include <gtest/gtest.h>

using namespace mirevan;
using platform::Data;

namespace {

enum class BuyCode { unknown, noFunds };
constexpr auto codingRawValues(BuyCode) {
    return platform::intRawValues<BuyCode>({{BuyCode::unknown, -1}, {BuyCode::noFunds, 7}})
        .withFallback(BuyCode::unknown);
}
using BuyError = ApiError<ApiErrorPayload::ErrorCode<BuyCode>>;

struct Stamp {
    platform::Date at;
    template <class C>
    void coding(C& c) {
        c("at", at);
    }
};

// What validating an answer throws: "pass", "status <code>" or "api <message>".
template <class E = ApiError<>>
std::string outcome(std::int64_t status, const std::string& body) {
    try {
        ApiResponseValidator::make<E>()->validate({status, {}, Data(body)});
        return "pass";
    } catch (const StatusCodeValidator::StatusCodeError& e) {
        return "status " + std::to_string(e.code);
    } catch (const E& e) {
        return "api " + e.message.value_or("-");
    }
}

}  // namespace

TEST(ApiResponseValidatorTests, JudgesByStatusAndDecodesErrorBodiesOfFourHundreds) {
    struct Case {
        std::int64_t status;
        std::string body;
        std::string expected;
    };
    const std::vector<Case> cases{
        {399, "", "pass"},
        {400, R"({"error_message":"Bad","error_title":"T"})", "api Bad"},
        {401, "{}", "api -"},
        {404, "", "status 404"},
        {422, "[1]", "status 422"},
        {400, R"({"error_message":5})", "status 400"},
        {500, R"({"error_message":"Bad"})", "status 500"},
        {199, "{}", "status 199"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(c.status, c.body), c.expected) << c.status << " " << c.body;
}

TEST(ApiResponseValidatorTests, ErrorCodePayloadsNeedTheCodeAndFallBackToUnknown) {
    EXPECT_EQ(outcome<BuyError>(400, R"({"error_message":"x"})"), "status 400");
    try {
        ApiResponseValidator::make<BuyError>()->validate(
            {400, {}, Data(R"({"error_code":99,"technical_message":"t"})")});
        FAIL();
    } catch (const BuyError& e) {
        EXPECT_EQ(e.payload.code, BuyCode::unknown);
        EXPECT_EQ(e.technicalMessage, "t");
        EXPECT_FALSE(e.title);
    }
}

TEST(ApiDateFormatTests, RoundTripsInAnyTimeZoneAndNeedsMilliseconds) {
    const auto instant = platform::Date::fromTimeIntervalSince1970(1709647629.123);
    for (const char* zone : {"Europe/Berlin", "America/New_York", "UTC"}) {
        platform::TimeZone::setCurrent(*platform::TimeZone::named(zone));
        const auto bytes = makeApiJsonEncoder().encode(Stamp{instant});
        EXPECT_NEAR(makeApiJsonDecoder().decode<Stamp>(bytes).at.timeIntervalSince1970(), 1709647629.123,
                    1e-6)
            << zone;
    }
    platform::TimeZone::setCurrent(std::nullopt);
    EXPECT_THROW(makeApiJsonDecoder().decode<Stamp>(std::string_view(R"({"at":"2024-03-05T14:07:09+0100"})")),
                 platform::DecodingError);
    EXPECT_NEAR(makeApiJsonDecoder()
                    .decode<Stamp>(std::string_view(R"({"at":"2024-03-05T14:07:09.123+0100"})"))
                    .at.timeIntervalSince1970(),
                1709644029.123, 1e-6);
}

TEST(UrlDTOTests, EncodesOnceAndRejectsInvalidEscapes) {
    const auto decoder = makeApiJsonDecoder();
    const auto spaced = decoder.decode<UrlDTO>(std::string_view(R"("https://h/a b")"));
    const auto escaped = decoder.decode<UrlDTO>(std::string_view(R"("https://h/a%20b")"));
    EXPECT_EQ(spaced, escaped);
    EXPECT_EQ(spaced.url.absoluteString(), "https://h/a%20b");
    try {
        decoder.decode<UrlDTO>(std::string_view(R"("https://h/%zz")"));
        FAIL();
    } catch (const platform::DecodingError& e) {
        EXPECT_EQ(e.debugDescription(), "Unable to parse url from string: https://h/%zz");
    }
}
