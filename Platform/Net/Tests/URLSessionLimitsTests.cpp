#include "URLSessionFixture.h"

#include <Net/URLRequest.h>

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::net;
using mirevan::backend::Request;
using mirevan::backend::Response;

TEST(URLRequestTests, HeaderValuesThatWouldEndTheFieldAreRefused) {
    struct Case {
        std::string field;
        std::string value;
    };
    const std::vector<Case> cases{
        {"X-Auth-Token", "token\r\nX-User-Id: 1"}, {"X-Auth-Token", "token\nX-User-Id: 1"},
        {"X-Auth-Token", "token\rX-User-Id: 1"},   {"X-Auth-Token", std::string("token\0tail", 10)},
        {"X-Auth-Token: 1\r\nX", "token"},         {"X Auth", "token"},
    };
    for (const auto& testCase : cases) {
        URLRequest request(*URL::parse("https://127.0.0.1/"));
        request.setValue("kept", "X-Auth-Token");
        request.setValue(testCase.value, testCase.field);
        request.addValue(testCase.value, testCase.field);
        EXPECT_EQ(request.allHTTPHeaderFields.size(), 1u) << testCase.field;
        EXPECT_EQ(request.value("X-Auth-Token"), "kept") << testCase.field;
    }
}

TEST_F(URLSessionTests, FieldsWithLineBreaksSetDirectlyFailTheTaskBeforeItIsSent) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> requestFields;
        std::vector<std::pair<std::string, std::string>> sessionFields;
    };
    const std::vector<Case> cases{
        {{{"X-Auth-Token", "token\r\nX-User-Id: 1"}}, {}},
        {{}, {{"X-Device-Id", std::string("device\0", 7)}}},
        {{{"Bad Name", "value"}}, {}},
    };
    for (const auto& testCase : cases) {
        URLSessionConfiguration configuration;
        configuration.httpAdditionalHeaders = testCase.sessionFields;
        URLRequest get = request("ping");
        get.allHTTPHeaderFields = testCase.requestFields;

        const auto result = run(makeSession(configuration)->dataTask(get, keep()));

        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->code(), URLError::badURL);
    }
    EXPECT_TRUE(server_.receivedRequests().empty());
}

TEST_F(URLSessionTests, BodiesKeptInMemoryAreCappedButDownloadsAreNot) {
    server_.handlers().on("GET", "/files/small",
                          [](const Request&) { return Response::text(200, std::string(1000, 'a')); });
    server_.handlers().on("GET", "/files/large",
                          [](const Request&) { return Response::text(200, std::string(1001, 'a')); });
    URLSessionConfiguration configuration;
    configuration.maximumBufferedBodySize = 1000;
    auto session = makeSession(configuration);
    const auto file = [&](const std::string& name) {
        return URLRequest(*URL::parse(server_.baseURL() + "/files/" + name));
    };

    const auto small = run(session->dataTask(file("small"), keep()));
    ASSERT_FALSE(small.error) << small.error->localizedDescription();
    EXPECT_EQ(small.data.size(), 1000u);

    const auto large = run(session->dataTask(file("large"), keep()));
    ASSERT_TRUE(large.error);
    EXPECT_EQ(large.error->code(), URLError::dataLengthExceedsMaximum);

    const auto downloaded = run(session->downloadTask(file("large"), keep()));
    EXPECT_FALSE(downloaded.error);
    EXPECT_TRUE(downloaded.location);
}

TEST_F(URLSessionTests, ResourceTimeOutEndsATransferThatIsStillWithinItsIdleTime) {
    server_.handlers().on("GET", "slow", [](const Request&) { return Response::stall(); });
    URLSessionConfiguration configuration;
    configuration.timeoutIntervalForResource = 5;
    auto task = makeSession(configuration)->dataTask(request("slow"), keep());
    task->resume();
    ASSERT_TRUE(waitFor([&] { return server_.receivedRequests().size() == 1; }));

    clock_->advance(4.5);
    RunLoop::main()->runUntilIdle();
    EXPECT_FALSE(result_);

    clock_->advance(0.5);
    ASSERT_TRUE(waitFor([&] { return result_.has_value(); }));
    ASSERT_TRUE(result_->error);
    EXPECT_EQ(result_->error->code(), URLError::timedOut);
}

TEST_F(URLSessionTests, ABurstToOneHostUsesAtMostSixConnections) {
    server_.handlers().on("GET", "ping", [](const Request&) { return Response::json(200, "{}"); });
    constexpr int kRequests = 60;
    int succeeded = 0;
    int finished = 0;
    for (int i = 0; i < kRequests; ++i) {
        session_
            ->dataTask(request("ping"),
                       [&](URLSessionTaskResult result) {
                           ++finished;
                           if (!result.error && result.response->statusCode == 200) ++succeeded;
                       })
            ->resume();
    }
    ASSERT_TRUE(waitFor([&] { return finished == kRequests; }));

    EXPECT_EQ(succeeded, kRequests);
    EXPECT_LE(server_.acceptedConnections(), 6u);
}

namespace {

std::size_t threadsOfThisProcess() {
    std::size_t count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] != '.') ++count;
        }
        closedir(tasks);
    }
    return count;
}

}  // namespace

// TLS state is torn down by exit handlers; the network thread must be gone by then, or a transfer
// in flight touches freed state. This handler, registered before the first session, runs after
// every handler registered later, and finds only the main thread left.
TEST(URLSessionExitTests, TheNetworkThreadIsJoinedAtExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit([] { std::_Exit(threadsOfThisProcess() == 1 ? 0 : 3); });
            auto session =
                URLSession::make(URLSessionConfiguration::defaultConfiguration(), DispatchQueue::main());
            session->dataTask(URLRequest(*URL::parse("https://127.0.0.1:9/")), [](URLSessionTaskResult) {})
                ->resume();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
