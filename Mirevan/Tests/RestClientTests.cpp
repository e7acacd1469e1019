#include <BackendTesting/BackendFixture.h>

#include <Backend/ChatBackend.h>
#include <Mirevan/Networking/QZGifResponseSerializer.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Networking/ServerAccessTracker.h>

#include <Core/Digest.h>
#include <Core/FileManager.h>
#include <Core/JSONDecoder.h>
#include <CoreTesting/TemporaryHome.h>
#include <Net/HTTPURLResponse.h>
#include <Net/URLRequest.h>
#include <Net/URLSession.h>
#include <Net/URLSessionConfiguration.h>
#include <Runtime/DispatchQueue.h>

#include <nlohmann/json.hpp>

#include <functional>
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
    static mirevan::backend::ChatBackendOptions hashCheckingOptions() {
        mirevan::backend::ChatBackendOptions options;
        options.requestHashConstant = kHashConstant;
        return options;
    }

    RestClientTests() : chat(server, hashCheckingOptions()) {
        account = chat.addUser("Alex");
        userId = account.userId;
        authToken = account.authToken;
        tracker = std::make_shared<ServerAccessTracker>(
            [this](const std::string& event, const AnalyticsProperties& properties) {
                tracked.emplace_back(event, properties);
            });
        QZHTTPClient::Dependencies dependencies;
        dependencies.session = {[this] { return userId; },
                                [this] { return authToken; },
                                [] { return std::string("device-1"); },
                                [this] { ++logouts; },
                                tracker,
                                kHashConstant};
        dependencies.baseURL = [this] { return *platform::URL::parse(server.apiURL()); };
        dependencies.unityContentVersion = [] { return std::string("42"); };
        client = std::make_shared<QZHTTPClient>(dependencies);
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
    std::shared_ptr<QZHTTPClient> client;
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
    EXPECT_EQ(logouts, 0);  // nobody to log out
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
    server.handlers().on("GET", "saved_chat_items/previews",
                         [](const backend::Request&) { return backend::Response::json(200, "[]"); });
    server.handlers().on("DELETE", "profile",
                         [](const backend::Request&) { return backend::Response::json(200, "{}"); });
    server.handlers().on("POST", "auth/verification/actions/check_account_info",
                         [](const backend::Request&) { return backend::Response::json(200, "{}"); });
    server.handlers().on("GET", "images",
                         [](const backend::Request&) { return backend::Response::text(200, "bytes"); });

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

TEST_F(RestClientTests, anIdInAPathStaysOneSegment) {
    struct Case {
        std::function<Outcome()> send;
        std::string path;  // as the server receives it
    };
    const Case cases[] = {
        {[this] { return await(client->deleteSavedChatItem("../profile")); },
         "saved_chat_items/..%2Fprofile"},
        {[this] { return await(client->updateSavedChatItem("a/b?c#d", json::object())); },
         "saved_chat_items/a%2Fb%3Fc%23d"},
        {[this] { return await(client->getMissionsForTrackId("x/../y")); },
         "journey/tracks/x%2F..%2Fy/missions"},
        {[this] { return await(client->downloadLevelImage("../../profile")); },
         "leveling/levels/..%2F..%2Fprofile/icon_url"},
        {[this] {
             userId = "../../profile";
             return await(client->getPushNotificationsSettings());
         },
         "user_profiles/..%2F..%2Fprofile/devices/device-1/push_notifications_settings"},
    };
    for (const auto& c : cases) {
        c.send();
        EXPECT_EQ(lastRequest().path, "/api/mobile/1.5/" + c.path);
    }

    // A whole id of "." or ".." (or none) names the collection or its parent: refused before sending.
    const auto sent = server.receivedRequests().size();
    for (const std::string id : {"..", ".", ""}) {
        const auto refused = await(client->deleteSavedChatItem(id));
        ASSERT_TRUE(refused.error) << id;
        EXPECT_TRUE(refused.error->is(platform::kURLErrorDomain, platform::URLError::badURL));
    }
    userId = "..";
    EXPECT_TRUE(await(client->getPushNotificationsSettings()).error);
    EXPECT_EQ(server.receivedRequests().size(), sent);
}

TEST_F(RestClientTests, serverErrorsCarryTheServersMessageAndCodes) {
    struct Case {
        const char* body;
        std::optional<std::string> message;  // absent: the transport error unchanged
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
        server.handlers().on("GET", "get_help",
                             [&](const backend::Request&) { return backend::Response::json(422, c.body); });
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
            EXPECT_FALSE(message->empty());  // the transport's own description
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
    server.handlers().on("GET", "personal_bot_chat",
                         [](const backend::Request&) { return backend::Response::json(401, "{}"); });
    auto pending = client->getChat();
    userId = chat.addUser("Sam").userId;
    await(pending);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(logouts, 1);

    // The answer to a request of Alex's earlier login comes after Alex signed in again: the new
    // login stays.
    userId = account.userId;
    auto earlier = client->getChat();
    authToken = "token-of-the-new-login";
    await(earlier);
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
        return backend::Response::json(200, json{{"voice_message_url", "https://cdn/v.wav"},
                                                 {"type", r.header("Content-Type").value_or("")}}
                                                .dump());
    });
    server.handlers().on("GET", "reminders/",
                         [](const backend::Request&) { return backend::Response::json(200, "[]"); });
    std::vector<json> urls;
    client->uploadVoiceMessage(platform::Data(std::string("RIFF"))).startWithValues([&](json v) {
        urls.push_back(v);
    });
    const auto none = await(client->getReminders());
    ASSERT_TRUE(waitFor([&] { return !urls.empty(); }));
    EXPECT_EQ(urls, std::vector<json>{"https://cdn/v.wav"});
    EXPECT_FALSE(none.error);
    EXPECT_EQ(none.values, 0);
}

TEST_F(RestClientTests, failedRequestsReachTheAccessTracker) {
    server.handlers().on("GET", "get_help",
                         [](const backend::Request&) { return backend::Response::json(500, "{}"); });
    await(client->getHelp());
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].first, "Server connection failure");
    EXPECT_EQ(std::get<std::string>(tracked[0].second.at("connection")), "http");
}

// The parts of a multipart body, by name: (headers, body).
std::map<std::string, std::pair<std::string, std::string>> formParts(const backend::Request& request) {
    const std::string type = request.header("Content-Type").value_or("");
    const std::string delimiter = "--" + type.substr(type.find("boundary=") + 9);
    std::map<std::string, std::pair<std::string, std::string>> parts;
    std::vector<std::string> order;
    for (std::size_t at = request.body.find(delimiter); at != std::string::npos;) {
        const std::size_t start = at + delimiter.size() + 2;
        const std::size_t next = request.body.find("\r\n" + delimiter, start);
        if (next == std::string::npos) break;
        const std::string part = request.body.substr(start, next - start);
        const std::size_t split = part.find("\r\n\r\n");
        const std::string headers = part.substr(0, split);
        const std::size_t name = headers.find("name=\"") + 6;
        parts[headers.substr(name, headers.find('"', name) - name)] = {headers, part.substr(split + 4)};
        at = next + 2;
    }
    return parts;
}

// The names of the parts in the order they were sent.
std::vector<std::string> partOrder(const backend::Request& request) {
    std::vector<std::string> names;
    for (std::size_t at = request.body.find("name=\""); at != std::string::npos;
         at = request.body.find("; name=\"", at + 1)) {
        const std::size_t start = request.body.find('"', at) + 1;
        names.push_back(request.body.substr(start, request.body.find('"', start) - start));
    }
    return names;
}

TEST_F(RestClientTests, multipartRequestsSendTheirFieldsInOrder) {
    const auto report =
        await(client->sendBugReport(std::string("It froze"), std::string("m-1"), QZBugReportSource::shakeMenu,
                                    platform::Data(std::string("\xFF\xD8jpeg"))));
    ASSERT_FALSE(report.error) << report.error->localizedDescription();
    auto sent = lastRequest();
    EXPECT_EQ(partOrder(sent),
              (std::vector<std::string>{"message_id", "comment", "report_source", "screenshot"}));
    auto parts = formParts(sent);
    EXPECT_EQ(parts["comment"].second, "It froze");
    EXPECT_EQ(parts["report_source"].second, "shake_menu");
    EXPECT_EQ(parts["screenshot"].second, "\xFF\xD8jpeg");
    EXPECT_EQ(sent.header("X-Auth-Token"), account.authToken);  // stamped like every request

    await(client->sendBugReport(std::nullopt, std::nullopt, static_cast<QZBugReportSource>(7), std::nullopt));
    EXPECT_EQ(partOrder(lastRequest()), std::vector<std::string>{"report_source"});
    EXPECT_EQ(formParts(lastRequest())["report_source"].second, "message_menu");

    platform::TemporaryHome home;
    const auto file = home.path() / "bot \"shot\".jpg";
    platform::FileManager::defaultManager().write(platform::Data(std::string("\xFF\xD8"
                                                                             "bot")),
                                                  file);
    const auto upload = await(client->uploadBotImageFromFile(platform::URL::fileURL(file),
                                                             json::array({"v1", "v2"}), "avatar-3", 1.5f));
    ASSERT_FALSE(upload.error) << upload.error->localizedDescription();
    EXPECT_EQ(upload.body()["image_info"],
              json({{"active_variations", {"v1", "v2"}}, {"avatar_id", "avatar-3"}, {"age", 1.5}}));
    parts = formParts(lastRequest());
    EXPECT_EQ(partOrder(lastRequest()), (std::vector<std::string>{"image_info", "image"}));
    EXPECT_NE(parts["image"].first.find("filename=\"bot _shot_.jpg\""),
              std::string::npos);  // a quote cannot end the field early
    EXPECT_NE(parts["image"].first.find("Content-Type: image/jpeg"), std::string::npos);
    EXPECT_EQ(parts["image"].second,
              "\xFF\xD8"
              "bot");

    const auto missing = await(client->uploadBotImageFromFile(
        platform::URL::fileURL(file.parent_path() / "gone.jpg"), json::array(), "a", 0));
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(server.receivedRequests().size(), 3u);  // nothing sent without the file
}

TEST_F(RestClientTests, imagesThatComeAfterTheClientIsGoneEndAsCancelled) {
    auto [jpegs, send] = platform::Signal<platform::Data, platform::ErrorObject>::pipe();
    auto upload =
        client->uploadImageFromSignal(platform::SignalProducer<platform::Data, platform::ErrorObject>(jpegs));
    std::optional<platform::ErrorObject> failure;
    upload.startWithFailed([&](platform::ErrorObject error) { failure = std::move(error); });
    client.reset();
    send.send(platform::Data(std::string("\xFF\xD8late")));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), platform::URLError::cancelled);
    EXPECT_TRUE(server.receivedRequests().empty());
}

TEST_F(RestClientTests, uploadedMediaComeBackByTheirLinks) {
    std::vector<json> imageURLs;
    client
        ->uploadImageFromSignal(platform::SignalProducer<platform::Data, platform::ErrorObject>::values(
            {platform::Data(std::string("\xFF\xD8one")), platform::Data(std::string("\xFF\xD8two"))}))
        .startWithValues([&](json url) { imageURLs.push_back(url); });
    ASSERT_TRUE(waitFor([&] { return imageURLs.size() == 2; }));
    EXPECT_EQ(lastRequest().header("Content-Type"), "image/jpeg");
    const auto image = await(client->downloadImageWithS3ImageURL(imageURLs[1].get<std::string>()));
    ASSERT_FALSE(image.error);
    EXPECT_EQ(std::get<platform::Data>(*image.value).toString(), "\xFF\xD8two");

    // A link with its own query reaches the server whole.
    server.handlers().on("POST", "voice_messages", [](const backend::Request&) {
        return backend::Response::json(200, R"({"voice_message_url":"https://cdn/v.wav?sig=a+b&t=1"})");
    });
    server.handlers().on("GET", "voice_messages", [](const backend::Request& request) {
        return backend::Response::text(200, request.query);
    });
    json link;
    client->uploadVoiceMessage(platform::Data(std::string("RIFF"))).startWithValues([&](json v) {
        link = v;
    });
    ASSERT_TRUE(waitFor([&] { return !link.is_null(); }));
    const auto url = platform::URL::parse(link.get<std::string>());
    ASSERT_TRUE(url);
    const auto request = client->downloadVoiceMessageRequestWithURL(*url);
    EXPECT_EQ(request.value("X-Auth-Token"), account.authToken);
    auto session = platform::net::URLSession::make(
        platform::net::URLSessionConfiguration::defaultConfiguration(), platform::DispatchQueue::main());
    std::optional<std::string> query;
    session
        ->dataTask(request,
                   [&](platform::net::URLSessionTaskResult result) { query = result.data.toString(); })
        ->resume();
    ASSERT_TRUE(waitFor([&] { return query.has_value(); }));
    EXPECT_EQ(*query, "voice_message_url=https%3A%2F%2Fcdn%2Fv%2Ewav%3Fsig%3Da%2Bb%26t%3D1");
}

TEST_F(RestClientTests, gifAnswersArriveAsTheirBytesAndFailuresKeepTheirStatus) {
    server.handlers().on("GET", "leveling/levels/3/icon_url", [](const backend::Request&) {
        auto gif = backend::Response::empty(200);
        gif.body = "GIF89a";
        return gif.header("Content-Type", "image/gif");
    });
    const auto gif = await(client->downloadLevelImage("3"));
    ASSERT_FALSE(gif.error);
    EXPECT_EQ(std::get<platform::Data>(*gif.value).toString(), "GIF89a");

    server.handlers().on("GET", "get_help", [](const backend::Request&) {
        return backend::Response::text(504, "<html>gateway</html>");
    });
    const auto failed = await(client->getHelp());
    ASSERT_TRUE(failed.error);
    EXPECT_FALSE(failed.error->userInfoValue(kQZErrorServerStatusCodeKey));  // the body says nothing
    EXPECT_EQ(failed.error->userInfoValue(kQZErrorFailingResponseStatusCodeKey), "504");
}

TEST(GifResponseSerializerTests, takesOnlyGifAnswers) {
    platform::net::HTTPURLResponse response{
        *platform::URL::parse("https://media.test/a.gif"), 200, {}, "HTTP/1.1"};
    const platform::Data bytes(std::string("GIF89a"));
    response.allHeaderFields = {{"Content-Type", "image/GIF; charset=binary"}};
    EXPECT_EQ(QZGifResponseSerializer().responseObject(response, bytes), bytes);
    response.allHeaderFields = {{"Content-Type", "image/jpeg"}};
    platform::ErrorObject error = platform::ErrorObject::urlError(platform::URLError::unknown);
    EXPECT_FALSE(QZGifResponseSerializer().responseObject(response, bytes, &error));
    EXPECT_TRUE(error.is(platform::kURLErrorDomain, platform::URLError::cannotDecodeContentData));
}

TEST(ServerAccessTrackerTests, reportsServerFailuresAtMostOnceEveryTenMinutes) {
    platform::ManualClockScope clock;
    std::vector<AnalyticsProperties> events;
    auto tracker = std::make_shared<ServerAccessTracker>(
        [&](const std::string&, const AnalyticsProperties& p) { events.push_back(p); });
    const auto serverError =
        platform::ErrorObject(std::string(platform::kURLErrorDomain), platform::URLError::badServerResponse);

    tracker->trackAccess(ServerAccessType::webSocket,
                         platform::ErrorObject::urlError(platform::URLError::timedOut));
    tracker->trackAccess(ServerAccessType::http,
                         platform::ErrorObject::posixError(platform::POSIXErrorCode::networkDown));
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

}  // namespace
