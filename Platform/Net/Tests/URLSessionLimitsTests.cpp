#include "URLSessionFixture.h"

#include <Net/Detail/CurlEngine.h>
#include <Net/URLRequest.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>

#include <cstdlib>
#include <optional>
#include <sstream>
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

namespace {

// 100,000 zero bytes, gzip-compressed to 132: a small answer that grows only once decoded.
std::string gzippedZeros() {
    using namespace std::string_literals;
    return "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xed\xc1\x31\x01\x00\x00\x00\xc2\xa0\xf5\x4f\x6d\x0d\x0f\xa0"s +
           std::string(96, '\0') + "\x80\x57\x03\x7d\x95\x11\xd4\xa0\x86\x01\x00"s;
}

}  // namespace

TEST_F(URLSessionTests, BodiesKeptInMemoryAreCappedButDownloadsAreNot) {
    server_.handlers().on("GET", "/files/small",
                          [](const Request&) { return Response::text(200, std::string(1000, 'a')); });
    server_.handlers().on("GET", "/files/large",
                          [](const Request&) { return Response::text(200, std::string(1001, 'a')); });
    server_.handlers().on("GET", "/files/zeros", [](const Request&) {
        return Response::text(200, gzippedZeros()).header("Content-Encoding", "gzip");
    });
    struct Case {
        std::string file;
        std::size_t cap;
        bool download;
        std::optional<std::size_t> received;  // absent: fails with dataLengthExceedsMaximum
    };
    const std::vector<Case> cases{
        {"small", 1000, false, 1000},
        {"large", 1000, false, std::nullopt},
        {"large", 1000, true, 1001},
        {"zeros", 100000, false, 100000},
        // The declared length (132) is within the cap; the decoded body is not.
        {"zeros", 1000, false, std::nullopt},
    };
    for (const auto& testCase : cases) {
        const std::string label = testCase.file + " under " + std::to_string(testCase.cap);
        URLSessionConfiguration configuration;
        configuration.maximumBufferedBodySize = testCase.cap;
        auto session = makeSession(configuration);
        const URLRequest get(*URL::parse(server_.baseURL() + "/files/" + testCase.file));

        const auto result =
            run(testCase.download ? session->downloadTask(get, keep()) : session->dataTask(get, keep()));

        if (!testCase.received) {
            ASSERT_TRUE(result.error) << label;
            EXPECT_EQ(result.error->code(), URLError::dataLengthExceedsMaximum) << label;
            continue;
        }
        ASSERT_FALSE(result.error) << label << ": " << result.error->localizedDescription();
        const std::size_t size =
            testCase.download ? result.response->expectedContentLength() : result.data.size();
        EXPECT_EQ(size, *testCase.received) << label;
    }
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

// The network threads of this process that have not begun to exit. The thread is told apart by its
// name, because others may be alive at exit by design: the system clock's timer thread lives for the
// whole run, and whether it exists at all depends on whether the network thread set its first timer
// before the exit. A joined thread can still be listed for a moment, but the kernel marks it exiting
// (PF_EXITING) before it wakes the joiner, so that mark, not the listing, is what counts.
std::size_t liveNetworkThreadsOfThisProcess() {
    constexpr unsigned long kExiting = 0x4;
    std::size_t count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] == '.') continue;
            const std::string task = std::string("/proc/self/task/") + entry->d_name;
            std::string name;
            std::getline(std::ifstream(task + "/comm"), name);
            if (name != platform::net::detail::CurlEngine::kThreadName) continue;
            std::string line;
            std::getline(std::ifstream(task + "/stat"), line);
            const auto fields = line.rfind(") ");
            if (fields == std::string::npos) continue;
            // After the name: state, parent, group, session, terminal, terminal group, flags.
            std::istringstream rest(line.substr(fields + 2));
            std::string state;
            long skipped = 0;
            unsigned long flags = 0;
            rest >> state >> skipped >> skipped >> skipped >> skipped >> skipped >> flags;
            if (state != "X" && state != "Z" && !(flags & kExiting)) ++count;
        }
        closedir(tasks);
    }
    return count;
}

}  // namespace

// TLS state is torn down by exit handlers; the network thread must be gone by then, or a transfer
// in flight touches freed state. This handler, registered before the first session, runs after
// every handler registered later, and finds the network thread gone.
TEST(URLSessionExitTests, TheNetworkThreadIsJoinedAtExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit([] { std::_Exit(liveNetworkThreadsOfThisProcess() == 0 ? 0 : 3); });
            auto session =
                URLSession::make(URLSessionConfiguration::defaultConfiguration(), DispatchQueue::main());
            session->dataTask(URLRequest(*URL::parse("https://127.0.0.1:9/")), [](URLSessionTaskResult) {})
                ->resume();
            if (liveNetworkThreadsOfThisProcess() == 0) std::_Exit(4);  // the name finds no thread
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
