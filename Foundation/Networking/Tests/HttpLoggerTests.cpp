#include <Networking/HttpLogger.h>
#include <Networking/NetworkRetryConditions.h>
#include <Networking/ResponseValidator.h>

#include <Core/ErrorObject.h>
#include <Runtime/Task.h>

#include <gtest/gtest.h>

using namespace mirevan;
using platform::Data;
using platform::ErrorObject;
using platform::URLError;

namespace {

struct LoggerFixture {
    std::vector<std::string> messages;
    std::shared_ptr<HttpLogger> logger(HttpLogger::LogComponents components) {
        return std::make_shared<HttpLogger>(
            components, [this](const std::string& m) { messages.push_back(m); },
            std::set<std::string>{"x-auth-token"});
    }
};

platform::net::URLRequest wireRequest() {
    platform::net::URLRequest request(*platform::URL::parse("https://h/p?q=1"));
    request.httpMethod = "POST";
    request.setValue("secret", "X-Auth-Token");
    request.setValue("application/json", "Accept");
    request.httpBody = Data(std::string("ok\xff", 3));
    return request;
}

HttpRequest sent() {
    return HttpRequest{*platform::URL::parse("https://h/p"),
                       HttpMethod::post(),
                       {},
                       {{"q", "1"}},
                       std::nullopt,
                       nullptr,
                       {},
                       nullptr};
}

}  // namespace

TEST(HttpLoggerTests, RequestLinesMaskHeadersAndReplaceInvalidUtf8) {
    LoggerFixture f;
    f.logger(HttpLogger::LogComponents::all())->willSend(wireRequest());
    f.logger({})->willSend(wireRequest());
    ASSERT_EQ(f.messages.size(), 2u);
    EXPECT_EQ(f.messages[0],
              "POST > https://h/p?q=1 \\\n\t-H \"X-Auth-Token: ***\" \\\n\t-H \"Accept: application/json\" "
              "\\\n\t-d \"ok\xEF\xBF\xBD\"");
    EXPECT_EQ(f.messages[1], "POST > https://h/p?q=1");
}

TEST(HttpLoggerTests, OutcomesAreLoggedWithTheRequestsOwnURL) {
    LoggerFixture f;
    auto logger = f.logger(HttpLogger::LogComponents::all());
    platform::blockingWait(logger->process(sent(), HttpResult(HttpResponse{200, {{"A", "b"}}, Data()})));
    platform::blockingWait(logger->process(
        sent(), HttpResult(std::make_exception_ptr(ErrorObject::urlError(URLError::timedOut)))));
    ASSERT_EQ(f.messages.size(), 2u);
    EXPECT_EQ(f.messages[0], "< 200 https://h/p \\\n\t-H \"A: b\" \\\n\t-d \"\"");
    EXPECT_EQ(f.messages[1], "< FAIL: https://h/p with error: The request timed out.");
}

TEST(NetworkRetryConditionTests, RetriesServerErrorsAndConnectionLossOnly) {
    const auto condition = networkDefaultRetryCondition();
    struct Case {
        std::exception_ptr error;
        bool retried;
    };
    const std::vector<Case> cases{
        {std::make_exception_ptr(StatusCodeValidator::StatusCodeError(500)), true},
        {std::make_exception_ptr(StatusCodeValidator::StatusCodeError(599)), true},
        {std::make_exception_ptr(StatusCodeValidator::StatusCodeError(499)), false},
        {std::make_exception_ptr(StatusCodeValidator::StatusCodeError(600)), false},
        {std::make_exception_ptr(ErrorObject::urlError(URLError::timedOut)), true},
        {std::make_exception_ptr(ErrorObject::urlError(URLError::notConnectedToInternet)), true},
        {std::make_exception_ptr(ErrorObject::urlError(URLError::networkConnectionLost)), true},
        {std::make_exception_ptr(ErrorObject::urlError(URLError::cannotFindHost)), false},
        {std::make_exception_ptr(ErrorObject::urlError(URLError::cancelled)), false},
        {std::make_exception_ptr(ErrorObject::posixError(URLError::timedOut)), false},
        {std::make_exception_ptr(std::runtime_error("decoding")), false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(condition->shouldRetry(cases[i].error), cases[i].retried) << i;
}

TEST(StatusCodeValidatorTests, AcceptsTwoHundredToThreeNinetyNine) {
    StatusCodeValidator validator;
    EXPECT_NO_THROW(validator.validate({399, {}, {}}));
    for (std::int64_t code : {199, 400}) {
        try {
            validator.validate({code, {}, {}});
            ADD_FAILURE() << code;
        } catch (const StatusCodeValidator::StatusCodeError& e) {
            EXPECT_EQ(e.code, code);
        }
    }
    EXPECT_EQ(std::string(StatusCodeValidator::StatusCodeError(404).what()).rfind("Bad response: ", 0), 0u);
}
