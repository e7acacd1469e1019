#include <BackendTesting/BackendFixture.h>

#include <Backend/ChatBackend.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Networking/ServerAccessTracker.h>

#include <Core/Digest.h>
#include <Core/JSONDecoder.h>
#include <Net/URLRequest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

using namespace mirevan;
using nlohmann::json;

namespace {

constexpr const char* kHashConstant = "0123456789abcdefghijklmno";

// What a request signal ended with.
struct Outcome {
    bool done = false;
    QZHTTPResult value;
    std::optional<platform::ErrorObject> error;
    int values = 0;

    json body() const { return std::get<std::shared_ptr<const platform::JSONDocument>>(*value)->root(); }
};

class RestClientTests : public BackendFixture {
protected:
    RestClientTests() : chat(server, {{}, kHashConstant, {}}) {
        account = chat.addUser("Alex");
        userId = account.userId;
        authToken = account.authToken;
        tracker = std::make_shared<ServerAccessTracker>(
            [this](const std::string& event, const AnalyticsProperties& properties) { tracked.emplace_back(event, properties); });
        QZHTTPClient::Dependencies dependencies;
        dependencies.session = {[this] { return userId; }, [this] { return authToken; }, [] { return std::string("device-1"); },
                                [this] { ++logouts; }, tracker, kHashConstant};
        dependencies.baseURL = [this] { return *platform::URL::parse(server.apiURL()); };
        dependencies.unityContentVersion = [] { return std::string("42"); };
        client = std::make_unique<QZHTTPClient>(dependencies);
    }

    template <class V>
    Outcome await(const platform::SignalProducer<V, platform::ErrorObject>& signal) {
        Outcome outcome;
        signal.start([&outcome](platform::Event<V, platform::ErrorObject> event) {
            if (event.isValue()) {
                if constexpr (std::is_same_v<V, QZHTTPResult>) outcome.value = event.get();
                ++outcome.values;
            } else if (event.kind() == platform::Event<V, platform::ErrorObject>::Kind::failed) {
                outcome.error = event.error();
                outcome.done = true;
            } else {
                outcome.done = true;
            }
        });
        EXPECT_TRUE(waitFor([&] { return outcome.done; }));
        return outcome;
    }

    backend::Request lastRequest() const { return server.receivedRequests().back(); }

    backend::ChatBackend chat;
    backend::ChatAccount account;
    std::string userId;
    std::string authToken;
    int logouts = 0;
    std::vector<std::pair<std::string, AnalyticsProperties>> tracked;
    std::shared_ptr<ServerAccessTracker> tracker;
    std::unique_ptr<QZHTTPClient> client;
};

TEST_F(RestClientTests, requestsCarryTheUserDeviceAndAuthenticityHeaders) {
    const auto profile = await(client->getUser());
    ASSERT_FALSE(profile.error);
    EXPECT_EQ(profile.body()["id"], account.userId);
    const auto seen = lastRequest();
    EXPECT_EQ(seen.path, "/api/mobile/1.5/profile");
    EXPECT_EQ(seen.header("X-User-Id"), account.userId);
    EXPECT_EQ(seen.header("X-Auth-Token"), account.authToken);
    EXPECT_EQ(seen.header("X-Device-Id"), "device-1");
    EXPECT_EQ(seen.header("X-Device-Type"), "ios");
    EXPECT_EQ(seen.header("X-Timestamp-Hash"), platform::md5Hex(std::string(kHashConstant) + "device-1"));
    EXPECT_EQ(seen.header("Accept"), "application/json");

    userId.clear();
    authToken.clear();
    const auto anonymous = await(client->getUser());
    EXPECT_TRUE(anonymous.error);
    EXPECT_FALSE(lastRequest().header("X-User-Id"));
    EXPECT_FALSE(lastRequest().header("X-Auth-Token"));
    EXPECT_EQ(lastRequest().header("X-Device-Id"), "device-1");
    EXPECT_EQ(logouts, 0); // nobody to log out
}

TEST_F(RestClientTests, oneRequestPerCallWhateverTheNumberOfSubscribers) {
    auto bot = client->getPersonalBot();
    const auto first = await(bot);
    const auto late = await(bot);
    EXPECT_EQ(first.body()["id"], account.botId);
    EXPECT_EQ(late.body(), first.body());
    EXPECT_EQ(server.receivedRequests().size(), 1u);
}

TEST_F(RestClientTests, anAnswerWithoutBodyIsASuccess) {
    const auto outcome = await(client->logout());
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(outcome.values, 1);
    EXPECT_FALSE(outcome.value);
}

TEST_F(RestClientTests, parametersGoIntoTheQueryForGetAndIntoAJSONBodyOtherwise) {
    server.handlers().on("GET", "saved_chat_items/previews", [](const backend::Request&) { return backend::Response::json(200, "[]"); });
    server.handlers().on("DELETE", "profile", [](const backend::Request&) { return backend::Response::json(200, "{}"); });
    server.handlers().on("POST", "auth/verification/actions/check_account_info", [](const backend::Request&) { return backend::Response::json(200, "{}"); });
    server.handlers().on("GET", "images", [](const backend::Request&) { return backend::Response::text(200, "bytes"); });

    await(client->getSavedChatItemsPreviews("photo", 20, 10));
    EXPECT_EQ(lastRequest().query, "limit=10&offset=20&t=photo");
    await(client->deleteAccountWithPassword(std::nullopt));
    EXPECT_EQ(lastRequest().body, "{}");
    await(client->checkAccountInfo(std::nullopt, std::string("a@b.c"), std::nullopt));
    EXPECT_EQ(json::parse(lastRequest().body), json({{"email", "a@b.c"}}));
    const auto image = await(client->downloadImageWithS3ImageURL("https://s3.example/a b.jpg"));
    EXPECT_EQ(lastRequest().query, "image_url=https%3A%2F%2Fs3%2Eexample%2Fa%20b%2Ejpg");
    EXPECT_EQ(std::get<platform::Data>(*image.value).toString(), "bytes");
}

TEST_F(RestClientTests, serverErrorsCarryTheServersMessageAndCodes) {
    struct Case {
        const char* body;
        std::optional<std::string> message; // absent: the transport error unchanged
        std::string errorCode;
    };
    const Case cases[] = {
        {R"({"error_message":"No such item","error_code":7})", "No such item", "7"},
        {R"({"error_message":null,"error_code":"x"})", "", "0"},
        {R"(not json)", std::nullopt, ""},
        {R"([1,2])", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        server.handlers().on("GET", "get_help", [&](const backend::Request&) { return backend::Response::json(422, c.body); });
        const auto outcome = await(client->getHelp());
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->domain(), platform::kURLErrorDomain);
        EXPECT_EQ(outcome.error->code(), platform::URLError::badServerResponse);
        const auto message = outcome.error->userInfoValue(kQZErrorServerMessageKey);
        if (!c.message) {
            EXPECT_FALSE(message);
            continue;
        }
        EXPECT_EQ(outcome.error->userInfoValue(kQZErrorServerStatusCodeKey), "422");
        EXPECT_EQ(outcome.error->userInfoValue(kQZErrorServerErrorCodeKey), c.errorCode);
        if (c.message->empty()) {
            EXPECT_FALSE(message->empty()); // the transport's own description
        } else {
            EXPECT_EQ(message, c.message);
            EXPECT_EQ(outcome.error->localizedDescription(), *c.message);
        }
    }
    EXPECT_EQ(logouts, 0);
}

TEST_F(RestClientTests, anUnauthorizedAnswerLogsOutTheUserItRefused) {
    chat.revokeToken(account.userId);
    const auto refused = await(client->getChat());
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->userInfoValue(kQZErrorServerStatusCodeKey), "401");
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(logouts, 1);

    // The answer to Alex's request comes after Sam signed in: Sam stays.
    server.handlers().on("GET", "personal_bot_chat", [](const backend::Request&) { return backend::Response::json(401, "{}"); });
    auto pending = client->getChat();
    userId = chat.addUser("Sam").userId;
    await(pending);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(logouts, 1);
}

TEST_F(RestClientTests, theDeveloperSwitchRejectsEveryRequestUntilTheClientIsRefreshed) {
    client->setRejectsEachRequestDev(true);
    const auto rejected = await(client->getUser());
    ASSERT_TRUE(rejected.error);
    EXPECT_TRUE(rejected.error->is(platform::kURLErrorDomain, platform::URLError::notConnectedToInternet));
    EXPECT_TRUE(server.receivedRequests().empty());
    client->refreshClient();
    EXPECT_FALSE(client->rejectsEachRequestDev());
    EXPECT_FALSE(await(client->getUser()).error);
}

TEST_F(RestClientTests, pickedValuesAreDeliveredOnlyWhenPresent) {
    server.handlers().on("POST", "voice_messages", [](const backend::Request& r) {
        return backend::Response::json(200, json{{"voice_message_url", "https://cdn/v.wav"}, {"type", r.header("Content-Type").value_or("")}}.dump());
    });
    server.handlers().on("GET", "reminders/", [](const backend::Request&) { return backend::Response::json(200, "[]"); });
    std::vector<json> urls;
    client->uploadVoiceMessage(platform::Data(std::string("RIFF"))).startWithValues([&](json v) { urls.push_back(v); });
    const auto none = await(client->getReminders());
    ASSERT_TRUE(waitFor([&] { return !urls.empty(); }));
    EXPECT_EQ(urls, std::vector<json>{"https://cdn/v.wav"});
    EXPECT_FALSE(none.error);
    EXPECT_EQ(none.values, 0);

    const auto request = client->downloadVoiceMessageRequestWithURL(*platform::URL::parse("https://cdn/v.wav"));
    EXPECT_EQ(request.url.absoluteString(), server.apiURL() + "voice_messages?voice_message_url=https://cdn/v.wav");
    EXPECT_EQ(request.value("X-Auth-Token"), account.authToken);
}

TEST_F(RestClientTests, failedRequestsReachTheAccessTracker) {
    server.handlers().on("GET", "get_help", [](const backend::Request&) { return backend::Response::json(500, "{}"); });
    await(client->getHelp());
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].first, "Server connection failure");
    EXPECT_EQ(std::get<std::string>(tracked[0].second.at("connection")), "http");
}

TEST(ServerAccessTrackerTests, reportsServerFailuresAtMostOnceEveryTenMinutes) {
    platform::ManualClockScope clock;
    std::vector<AnalyticsProperties> events;
    auto tracker = std::make_shared<ServerAccessTracker>([&](const std::string&, const AnalyticsProperties& p) { events.push_back(p); });
    const auto serverError = platform::ErrorObject(std::string(platform::kURLErrorDomain), platform::URLError::badServerResponse);

    tracker->trackAccess(ServerAccessType::webSocket, platform::ErrorObject::urlError(platform::URLError::timedOut));
    tracker->trackAccess(ServerAccessType::http, platform::ErrorObject::posixError(platform::POSIXErrorCode::networkDown));
    EXPECT_TRUE(events.empty());

    tracker->trackAccess(ServerAccessType::webSocket, serverError);
    clock->advance(599);
    tracker->trackAccess(ServerAccessType::http, serverError);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<std::string>(events[0].at("connection")), "ws");
    EXPECT_EQ(std::get<std::int64_t>(events[0].at("code")), platform::URLError::badServerResponse);

    clock->advance(1);
    tracker->trackAccess(ServerAccessType::http, serverError);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<std::string>(events[1].at("connection")), "http");
}

} // namespace
