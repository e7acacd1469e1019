#include "URLSessionFixture.h"

#include <Net/NetworkPathMonitor.h>
#include <Net/URLSession.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/ManualClock.h>
#include <Runtime/Task.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace platform;
using namespace platform::net;
using mirevan::backend::Request;
using mirevan::backend::Response;

TEST_F(URLSessionTests, DataTaskCarriesMethodHeadersAndBodyBothWays) {
    server_.handlers().on("POST", "users/echo", [](const Request& request) {
        return Response::json(201, request.body)
            .header("X-Seen-Token", request.header("X-Auth-Token").value_or(""));
    });
    URLRequest post = request("users/echo?flag=1");
    post.httpMethod = "POST";
    post.setValue("secret", "X-Auth-Token");
    post.setValue("application/json", "Content-Type");
    post.httpBody = Data(R"({"name":"Ann"})");

    const auto result = run(session_->dataTask(post, keep()));

    ASSERT_FALSE(result.error) << result.error->localizedDescription();
    ASSERT_TRUE(result.response);
    EXPECT_EQ(result.response->statusCode, 201);
    EXPECT_EQ(result.response->value("x-seen-token"), "secret");
    EXPECT_EQ(result.response->value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(result.data.toString(), R"({"name":"Ann"})");
    const auto seen = server_.receivedRequests().at(0);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.query, "flag=1");
    EXPECT_EQ(seen.header("Content-Type"), "application/json");
    EXPECT_FALSE(seen.header("Expect"));
}

TEST_F(URLSessionTests, BodylessPostSendsNoFormContentType) {
    server_.handlers().on("DELETE", "items/1", [](const Request&) { return Response::empty(204); });
    URLRequest remove = request("items/1");
    remove.httpMethod = "DELETE";

    const auto result = run(session_->dataTask(remove, keep()));

    ASSERT_TRUE(result.response);
    EXPECT_EQ(result.response->statusCode, 204);
    EXPECT_TRUE(result.data.empty());
    EXPECT_FALSE(server_.receivedRequests().at(0).header("Content-Type"));
}

TEST_F(URLSessionTests, UploadSendsTheFileBytesIntact) {
    const std::string contents = randomBytes(300 * 1024);
    const auto file = temporaryFile(contents);
    server_.handlers().on("PUT", "photos", [](const Request& request) {
        return Response::text(200, std::to_string(request.body.size()));
    });
    URLRequest put = request("photos");
    put.httpMethod = "PUT";
    put.setValue("image/jpeg", "Content-Type");

    const auto result = run(session_->uploadTask(put, URL::fileURL(file), keep()));
    std::filesystem::remove(file);

    ASSERT_FALSE(result.error) << result.error->localizedDescription();
    EXPECT_EQ(result.data.toString(), std::to_string(contents.size()));
    EXPECT_TRUE(server_.receivedRequests().at(0).body == contents);
}

TEST_F(URLSessionTests, UploadOfAMissingFileFailsWithoutATransfer) {
    const auto result =
        run(session_->uploadTask(request("photos"), URL::fileURL("/nonexistent/photo.jpg"), keep()));

    ASSERT_TRUE(result.error);
    EXPECT_TRUE(result.error->is(kURLErrorDomain, URLError::fileDoesNotExist));
    EXPECT_TRUE(server_.receivedRequests().empty());
}

TEST_F(URLSessionTests, DownloadHandsOverAFileThatIsRemovedAfterTheHandler) {
    const std::string contents = randomBytes(200 * 1024);
    server_.handlers().on("GET", "/files/model.bin",
                          [&](const Request&) { return Response::text(200, contents); });
    std::string received;
    std::filesystem::path location;
    bool done = false;
    auto task = session_->downloadTask(URLRequest(*URL::parse(server_.baseURL() + "/files/model.bin")),
                                       [&](URLSessionTaskResult result) {
                                           ASSERT_TRUE(result.location);
                                           EXPECT_TRUE(result.data.empty());
                                           location = result.location->filePath();
                                           std::ifstream in(location, std::ios::binary);
                                           received.assign(std::istreambuf_iterator<char>(in), {});
                                           done = true;
                                       });
    task->resume();
    ASSERT_TRUE(waitFor([&] { return done; }));

    EXPECT_TRUE(received == contents);
    EXPECT_FALSE(std::filesystem::exists(location));
}

TEST_F(URLSessionTests, RequestsOfOneSessionReuseTheConnection) {
    server_.handlers().on("GET", "ping", [](const Request&) { return Response::json(200, "{}"); });
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(run(session_->dataTask(request("ping"), keep())).response->statusCode, 200);
    EXPECT_EQ(server_.acceptedConnections(), 1u);

    auto other = makeSession();
    run(other->dataTask(request("ping"), keep()));
    EXPECT_EQ(server_.acceptedConnections(), 2u);
}

// Requests in a row on one session go out on reused transfer handles: nothing of one request (method,
// body, fields) may carry into the next.
TEST_F(URLSessionTests, EachRequestGoesOutAsItsOwnOnReusedHandles) {
    for (const char* method : {"GET", "POST", "PUT", "HEAD"})
        server_.handlers().on(method, "mirror", [](const Request&) { return Response::json(200, "{}"); });
    struct Case {
        std::string method;
        std::optional<std::string> body;
        std::optional<std::string> token;
    };
    const std::vector<Case> cases{
        {"POST", "first", "secret"},
        {"GET", std::nullopt, std::nullopt},
        {"PUT", std::nullopt, std::nullopt},
        {"HEAD", std::nullopt, std::nullopt},
        {"POST", "", "other"},
        {"GET", std::nullopt, std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& sent = cases[i];
        URLRequest outgoing = request("mirror");
        outgoing.httpMethod = sent.method;
        if (sent.body) outgoing.httpBody = Data(*sent.body);
        if (sent.token) outgoing.setValue(*sent.token, "X-Auth-Token");

        const auto result = run(session_->dataTask(outgoing, keep()));

        ASSERT_FALSE(result.error) << i << ": " << result.error->localizedDescription();
        const auto seen = server_.receivedRequests().at(i);
        EXPECT_EQ(seen.method, sent.method) << i;
        EXPECT_EQ(seen.body, sent.body.value_or("")) << i;
        EXPECT_EQ(seen.header("X-Auth-Token"), sent.token) << i;
    }
    EXPECT_EQ(server_.acceptedConnections(), 1u);
}

TEST_F(URLSessionTests, TimesOutOnThePlatformClockAfterTheRequestsInterval) {
    server_.handlers().on("GET", "slow", [](const Request&) { return Response::stall(); });
    URLRequest slow = request("slow");
    slow.timeoutInterval = 5;
    auto task = session_->dataTask(slow, keep());
    task->resume();
    ASSERT_TRUE(waitFor([&] { return server_.receivedRequests().size() == 1; }));

    clock_->advance(4.5);
    RunLoop::main()->runUntilIdle();
    EXPECT_FALSE(result_);

    clock_->advance(0.5);
    ASSERT_TRUE(waitFor([&] { return result_.has_value(); }));
    ASSERT_TRUE(result_->error);
    EXPECT_EQ(result_->error->code(), URLError::timedOut);
    EXPECT_EQ(result_->error->domain(), kURLErrorDomain);
}

TEST_F(URLSessionTests, CancelEndsARunningTaskWithCancelled) {
    server_.handlers().on("GET", "slow", [](const Request&) { return Response::stall(); });
    auto task = session_->dataTask(request("slow"), keep());
    task->resume();
    ASSERT_TRUE(waitFor([&] { return server_.receivedRequests().size() == 1; }));

    task->cancel();
    ASSERT_TRUE(waitFor([&] { return result_.has_value(); }));
    EXPECT_TRUE(result_->error && result_->error->is(kURLErrorDomain, URLError::cancelled));
    EXPECT_EQ(task->state(), URLSessionTask::State::completed);
}

TEST_F(URLSessionTests, TransportFailuresBecomeURLErrors) {
    server_.handlers().on("GET", "drop", [](const Request&) { return Response::drop(); });
    auto closedPort = [] {
        mirevan::backend::Server gone;
        gone.start();
        return gone.port();  // closed again when `gone` stops
    }();

    struct Case {
        std::string url;
        std::int64_t code;
    };
    const std::vector<Case> cases{
        {server_.apiURL() + "drop", URLError::networkConnectionLost},
        {"https://127.0.0.1:" + std::to_string(closedPort) + "/", URLError::cannotConnectToHost},
        {"ftp://127.0.0.1:" + std::to_string(server_.port()) + "/", URLError::unsupportedURL},
    };
    for (const auto& testCase : cases) {
        const auto result = run(session_->dataTask(URLRequest(*URL::parse(testCase.url)), keep()));
        ASSERT_TRUE(result.error) << testCase.url;
        EXPECT_EQ(result.error->code(), testCase.code) << testCase.url;
        EXPECT_EQ(result.error->userInfoValue(kURLErrorFailingURLStringErrorKey), testCase.url);
    }
}

TEST_F(URLSessionTests, ServerOutsideTheTrustedCAsIsRejected) {
    unsetenv("MIREVAN_EXTRA_CA");
    const auto result = run(session_->dataTask(request("anything"), keep()));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code(), URLError::serverCertificateUntrusted);
}

TEST_F(URLSessionTests, OfflinePathFailsAtOnceUnlessTheSessionWaitsForConnectivity) {
    server_.handlers().on("GET", "ping", [](const Request&) { return Response::json(200, "{}"); });
    NetworkPathScope offline(NetworkPath::offline());

    const auto failed = run(session_->dataTask(request("ping"), keep()));
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->code(), URLError::notConnectedToInternet);

    URLSessionConfiguration waiting;
    waiting.waitsForConnectivity = true;
    auto waitingSession = makeSession(waiting);
    auto task = waitingSession->dataTask(request("ping"), keep());
    task->resume();
    clock_->advance(120);  // longer than the request time-out: waiting does not count against it
    RunLoop::main()->runUntilIdle();
    EXPECT_FALSE(result_);
    EXPECT_TRUE(server_.receivedRequests().empty());

    NetworkPathMonitor::shared().setPath(NetworkPath{});
    ASSERT_TRUE(waitFor([&] { return result_.has_value(); }));
    ASSERT_FALSE(result_->error);
    EXPECT_EQ(result_->response->statusCode, 200);
}

TEST_F(URLSessionTests, CellularOnlyPathRefusesSessionsThatDisallowIt) {
    NetworkPathScope cellular(
        NetworkPath{NetworkPath::Status::satisfied, {NetworkPath::InterfaceType::cellular}, true, false});
    URLSessionConfiguration noCellular;
    noCellular.allowsCellularAccess = false;

    const auto result = run(makeSession(noCellular)->dataTask(request("ping"), keep()));

    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code(), URLError::dataNotAllowed);
    EXPECT_TRUE(server_.receivedRequests().empty());
}

TEST_F(URLSessionTests, AwaitedTransfersReturnTheAnswerOrThrowTheURLError) {
    server_.handlers().on("GET", "ping", [](const Request&) { return Response::json(200, "{}"); });
    const auto answer = blockingWait(session_->data(request("ping")));
    EXPECT_EQ(answer.response.statusCode, 200);
    EXPECT_EQ(answer.data.toString(), "{}");

    server_.handlers().on("GET", "drop", [](const Request&) { return Response::drop(); });
    try {
        blockingWait(session_->data(request("drop")));
        ADD_FAILURE() << "no error";
    } catch (const ErrorObject& error) {
        EXPECT_TRUE(error.is(kURLErrorDomain, URLError::networkConnectionLost));
    }
}

TEST_F(URLSessionTests, CancellingTheAwaitingTaskEndsItWithCancellation) {
    server_.handlers().on("GET", "slow", [](const Request&) { return Response::stall(); });
    auto awaiting = session_->data(request("slow"));
    awaiting.start(DispatchQueue::main());
    ASSERT_TRUE(waitFor([&] { return server_.receivedRequests().size() == 1; }));

    awaiting.cancel();
    ASSERT_TRUE(waitFor([&] { return awaiting.isDone(); }));
    EXPECT_THROW(awaiting.result(), CancellationError);
}
