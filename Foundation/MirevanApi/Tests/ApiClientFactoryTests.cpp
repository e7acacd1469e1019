#include <BackendTesting/BackendFixture.h>

#include <MirevanApi/ApiClientFactory.h>
#include <MirevanApi/MirevanApiRequest.h>

#include <Core/Digest.h>
#include <Core/ErrorObject.h>
#include <Logger/Logger.h>
#include <LoggerTesting/RecordingLogHandler.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace mirevan;
using mirevan::backend::Request;
using mirevan::backend::Response;

namespace {

struct Profile {
    std::string name;
    template <class C>
    void coding(C& c) {
        c("name", name);
    }
};

struct GetProfile : MirevanApiRequest<Profile> {
    HttpHeaders extra;
    std::string path() const override { return "users/profile"; }
    HttpHeaders headers() const override { return extra; }
};

struct Credentials {
    std::string email;
    std::string password;
    template <class C>
    void coding(C& c) {
        c("email", email);
        c("password", password);
    }
};

struct SignIn : MirevanApiRequest<Profile>, UnauthorizedApi {
    std::string path() const override { return "auth/sign_in"; }
    HttpMethod method() const override { return HttpMethod::post(); }
    HttpBodyPtr body() const override { return makeApiJsonBody(Credentials{"a@b.c", "hunter2"}); }
};

struct Touch : MirevanApiRequest<EmptyResponse> {
    std::string target;
    explicit Touch(std::string t) : target(std::move(t)) {}
    std::string path() const override { return target; }
};

class ApiClientFactoryTests : public BackendFixture {
protected:
    ApiClientFactoryTests() {
        server.handlers().on("GET", "users/profile",
                             [](const Request&) { return Response::json(200, R"({"name":"Ann"})"); });
    }

    MirevanApiEnvironment env{"127.0.0.1:" + std::to_string(server.port())};
    ApiClientFactory factory{env, "device-1", {}, std::string("0123456789012345678901234")};
    // The identity service: the current user and token.
    std::string currentUser = "u1";
    std::optional<std::string> currentToken = "t1";
    std::atomic<int> logouts = 0;

    UserAuthIdentity identity(std::string userId) {
        return {userId, [this, userId]() -> platform::Task<std::optional<std::string>> {
                    co_return currentUser == userId ? currentToken : std::nullopt;
                }};
    }
    std::shared_ptr<ApiClientProtocol> authorized(std::string userId = "u1") {
        return factory.makeAuthorizedClient(identity(userId), [this] { ++logouts; });
    }
    Request lastRequest() const { return server.receivedRequests().back(); }
};

}  // namespace

TEST_F(ApiClientFactoryTests, AuthorizedRequestsCarryFixedAndIdentityHeadersUnderTheVersionedPath) {
    GetProfile request;
    request.extra = {{"Accept", "text/html"}, {"X-User-Id", "someone"}, {"X-Auth-Token", "old"}};
    EXPECT_EQ(run(authorized()->send(request)).result().name, "Ann");

    const auto seen = lastRequest();
    EXPECT_EQ(seen.path, "/api/mobile/1.5/users/profile");
    EXPECT_EQ(seen.header("Accept"), "application/json");
    EXPECT_EQ(seen.header("X-Device-Type"), "ios");
    EXPECT_EQ(seen.header("X-Device-Id"), "device-1");
    EXPECT_TRUE(seen.header("X-Device") && seen.header("X-Os-Version") && seen.header("X-App-Version"));
    EXPECT_EQ(seen.header("X-User-Id"), "u1");
    EXPECT_EQ(seen.header("X-Auth-Token"), "t1");
    EXPECT_EQ(seen.header("X-Timestamp-Hash"), platform::md5Hex("0123456789012345678901234device-1"));
    EXPECT_EQ(factory.requestHash().size(), 32u);
    EXPECT_NE(ApiClientFactory(env, "device-2", {}, std::string("0123456789012345678901234")).requestHash(),
              factory.requestHash());
}

TEST_F(ApiClientFactoryTests, WithoutATokenNoStaleTokenGoesOut) {
    currentToken.reset();
    GetProfile request;
    request.extra = {{"X-Auth-Token", "stale"}};
    run(authorized()->send(request)).result();
    EXPECT_FALSE(lastRequest().header("X-Auth-Token"));
}

TEST_F(ApiClientFactoryTests, A401FailsWithTheApiErrorAndLogsOutOnceOnTheMainQueue) {
    server.handlers().on("GET", "denied", [](const Request&) {
        return Response::json(401, R"({"error_message":"Expired"})");
    });
    server.handlers().on("GET", "forbidden", [](const Request&) { return Response::json(403, "{}"); });
    auto client = authorized();
    auto denied = run(client->send(Touch("denied")));
    try {
        denied.result();
        FAIL();
    } catch (const ApiError<>& e) {
        EXPECT_EQ(e.message, "Expired");
    }
    clock->settle();
    EXPECT_EQ(logouts, 1);
    EXPECT_THROW(run(client->send(Touch("forbidden"))).result(), ApiError<>);
    clock->settle();
    EXPECT_EQ(logouts, 1);
}

TEST_F(ApiClientFactoryTests, ALate401ForAnEarlierLoginDoesNotLogOutTheNewUser) {
    std::atomic<bool> release = false;
    server.handlers().on("GET", "slow401", [&release](const Request&) {
        while (!release) std::this_thread::yield();
        return Response::json(401, "{}");
    });
    auto earlier = authorized("u1");
    auto task = earlier->send(Touch("slow401"));
    task.start(platform::DispatchQueue::main());
    ASSERT_TRUE(waitFor([&] { return server.receivedRequests().size() == 1; }));
    currentUser = "u2";
    currentToken = "t2";
    release = true;
    ASSERT_TRUE(waitFor([&] { return task.isDone(); }));
    clock->settle();
    EXPECT_EQ(logouts, 0);
}

TEST_F(ApiClientFactoryTests, TheUnauthorizedClientLogsHeadersOnlyAndTheAuthorizedOneMasksSecrets) {
    server.handlers().on("POST", "auth/sign_in", [](const Request& r) {
        return Response::json(200, r.body.empty() ? "{}" : R"({"name":"In","auth_token":"abc"})");
    });
    mirevan::testing::ScopedLogRecording recording;
    run(factory.makeUnauthorizedClient()->send(SignIn())).result();
    auto unauthorizedLines = recording->lines(LogCategoryFlag::network);
    recording->clear();
    run(authorized()->send(SignIn())).result();
    auto authorizedLines = recording->lines(LogCategoryFlag::network);

    ASSERT_EQ(unauthorizedLines.size(), 2u);
    EXPECT_NE(unauthorizedLines[0].find("-H \"X-Timestamp-Hash: ***\""), std::string::npos)
        << unauthorizedLines[0];
    for (const auto& line : unauthorizedLines) EXPECT_EQ(line.find("-d "), std::string::npos) << line;
    ASSERT_EQ(authorizedLines.size(), 2u);
    EXPECT_NE(authorizedLines[0].find(R"(-d "{"email":"***","password":"***"}")"), std::string::npos)
        << authorizedLines[0];
    EXPECT_NE(authorizedLines[0].find("-H \"X-Auth-Token: ***\""), std::string::npos);
    for (const char* secret : {"hunter2", "a@b.c"})
        EXPECT_EQ(authorizedLines[0].find(secret), std::string::npos);
    EXPECT_NE(authorizedLines[1].find(R"("auth_token":"***")"), std::string::npos) << authorizedLines[1];
}

TEST_F(ApiClientFactoryTests, ClientsShareTheTrackerButNoSessions) {
    std::vector<std::string> events;
    ApiClientFactory tracked(
        env, "d",
        [&events](const std::string& name, const AnalyticsProperties& p) {
            events.push_back(name + " " + std::get<std::string>(p.at("connection")) + " " +
                             std::to_string(std::get<std::int64_t>(p.at("code"))));
        },
        std::string("p"));
    server.handlers().on("GET", "drop", [](const Request&) { return Response::drop(); });
    auto first = tracked.makeAuthorizedClient(identity("u1"), [] {});
    EXPECT_THROW(run(first->send(Touch("drop"))).result(), platform::ErrorObject);
    clock->settle();
    ASSERT_EQ(events, std::vector<std::string>{"Server connection failure HTTP -1005"});
}
