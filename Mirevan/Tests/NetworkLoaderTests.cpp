#include <BackendTesting/BackendFixture.h>

#include <Backend/ChatBackend.h>
#include <Backend/ChatBackendAppRecords.h>
#include <Mirevan/Model/DTO/Avatar3D.h>
#include <Mirevan/Model/DTO/GetHelpItemsDataSource.h>
#include <Mirevan/Model/DTO/RelationshipStatusDTO.h>
#include <Mirevan/Model/DTO/StoreFrontDataDTO.h>
#include <Mirevan/Model/DTO/UserInterestsDTO.h>
#include <Mirevan/Model/DTO/WalletNetworkNegotiator.h>
#include <Mirevan/Networking/NetworkLoader/NetworkLoader.h>
#include <Mirevan/Networking/NetworkLoader/NetworkParser.h>
#include <Mirevan/Networking/ServerAccessTracker.h>
#include <Mirevan/Services/FeatureState/FeatureState.h>

#include <Core/Date.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace mirevan;

namespace {

struct ProfileRecord {
    static constexpr std::string_view codingTypeName = "ProfileRecord";
    std::string id;
    platform::Date lastUpdated;
    template <class C>
    void coding(C& c) {
        c("id", id);
        c("last_updated", lastUpdated);
    }
};

struct CountRecord {
    std::int64_t count = 0;
    template <class C>
    void coding(C& c) {
        c("count", count);
    }
};

// What a started producer delivered, and whether every event came on the main thread.
template <class T>
struct LoadOutcome {
    std::vector<T> values;
    std::exception_ptr failure;
    bool completed = false;
    bool interrupted = false;
    bool offMainThread = false;
    bool ended() const { return failure || completed || interrupted; }
};

template <class T>
NetworkLoader::Parser<T> parsed() {
    return [](const QZHTTPResult& answer) { return NetworkLoader::parseJSON<T>(answer); };
}

template <class Error>
Error errorOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return error;
    } catch (...) {
    }
    ADD_FAILURE() << "not the expected error: " << platform::describe(failure);
    throw std::logic_error("unexpected error");
}

class NetworkLoaderTests : public BackendFixture {
protected:
    NetworkLoaderTests() : chat(server, TestServiceKeys::backendOptions()) {
        account = chat.addUser("Alex");
        QZHTTPClient::Dependencies dependencies;
        dependencies.session = {[this] { return account.userId; },       [this] { return account.authToken; },
                                [] { return std::string("device-1"); },  {},
                                std::make_shared<ServerAccessTracker>(), std::nullopt};
        dependencies.baseURL = [this] { return *platform::URL::parse(server.apiURL()); };
        loader = std::make_unique<NetworkLoader>(std::make_shared<QZHTTPClient>(dependencies));
    }

    template <class T>
    static platform::DisposablePtr start(const NetworkLoader::Producer<T>& producer,
                                         LoadOutcome<T>& outcome) {
        return producer.start([&outcome](platform::Event<T, std::exception_ptr> event) {
            using Kind = typename platform::Event<T, std::exception_ptr>::Kind;
            outcome.offMainThread = outcome.offMainThread || !platform::RunLoop::isMainThread();
            switch (event.kind()) {
                case Kind::value:
                    outcome.values.push_back(event.get());
                    break;
                case Kind::failed:
                    outcome.failure = event.error();
                    break;
                case Kind::completed:
                    outcome.completed = true;
                    break;
                case Kind::interrupted:
                    outcome.interrupted = true;
                    break;
            }
        });
    }

    // Starts the producer and runs the main loop until it ends.
    template <class T>
    LoadOutcome<T> run(const NetworkLoader::Producer<T>& producer) {
        LoadOutcome<T> outcome;
        auto running = start(producer, outcome);
        EXPECT_TRUE(waitFor([&] { return outcome.ended(); }));
        EXPECT_FALSE(outcome.offMainThread) << "an event came off the main thread";
        return outcome;
    }

    // Routes `method path` to `answer`, counting requests and keeping the last body.
    void route(const std::string& method, const std::string& path, backend::Response answer) {
        server.handlers().on(method, path, [this, answer](const backend::Request& request) {
            std::lock_guard lock(mutex);
            ++requests;
            lastBody = request.body;
            return answer;
        });
    }

    int requestCount() {
        std::lock_guard lock(mutex);
        return requests;
    }

    backend::ChatBackend chat;
    backend::ChatAccount account;
    std::unique_ptr<NetworkLoader> loader;
    std::mutex mutex;
    int requests = 0;
    std::string lastBody;
};

TEST_F(NetworkLoaderTests, aLoadParsesTheAnswerOffTheMainThreadAndDeliversOnIt) {
    std::atomic<bool> parsedOnMainThread = false;
    auto outcome = run(loader->load<ProfileRecord>([](QZHTTPClient& client) { return client.getUser(); },
                                                   [&](const QZHTTPResult& answer) {
                                                       parsedOnMainThread = platform::RunLoop::isMainThread();
                                                       return NetworkLoader::parseJSON<ProfileRecord>(answer);
                                                   }));
    ASSERT_FALSE(outcome.failure);
    ASSERT_EQ(outcome.values.size(), 1u);
    EXPECT_TRUE(outcome.completed);
    EXPECT_FALSE(parsedOnMainThread);
    EXPECT_EQ(outcome.values[0].id, account.userId);
    EXPECT_EQ(outcome.values[0].lastUpdated.timeIntervalSince1970(), std::floor(clock->now() * 1000) / 1000);
}

TEST_F(NetworkLoaderTests, aProducerRequestsNothingUntilStartedAndOncePerStart) {
    route("GET", "get_help", backend::Response::json(200, R"({"count":1})"));
    auto producer = loader->load<CountRecord>([](QZHTTPClient& client) { return client.getHelp(); },
                                              parsed<CountRecord>());
    EXPECT_EQ(requestCount(), 0);
    run(producer);
    run(producer);
    EXPECT_EQ(requestCount(), 2);
}

TEST_F(NetworkLoaderTests, aFailedRequestIsANetworkErrorAndTheParserIsNotCalled) {
    chat.revokeToken(account.userId);
    bool parsed = false;
    auto outcome = run(loader->load<ProfileRecord>([](QZHTTPClient& client) { return client.getUser(); },
                                                   [&](const QZHTTPResult& answer) {
                                                       parsed = true;
                                                       return NetworkLoader::parseJSON<ProfileRecord>(answer);
                                                   }));
    EXPECT_TRUE(outcome.values.empty());
    EXPECT_EQ(errorOf<NetworkLoader::ServiceError>(outcome.failure).kind(),
              NetworkLoader::ServiceError::Kind::networkError);
    EXPECT_FALSE(parsed);
}

TEST_F(NetworkLoaderTests, aParseFailureReachesTheCallerUnchanged) {
    route("GET", "get_help", backend::Response::json(200, R"({"other":1})"));
    auto outcome = run(loader->load<CountRecord>([](QZHTTPClient& client) { return client.getHelp(); },
                                                 parsed<CountRecord>()));
    EXPECT_EQ(errorOf<NetworkParser::ParserError>(outcome.failure).kind(),
              NetworkParser::ParserError::Kind::parseError);
}

struct StampedBody {
    std::int64_t count = 3;
    platform::Date at = platform::Date(1714571109.123);
    template <class C>
    void coding(C& c) {
        c("count", count);
        c("at", at);
    }
};

// Each load used to parse on a queue of its own, whose thread was joined when the load's last reference
// went: at times on the main thread while a delivery on that queue waited for the main thread's signal.
TEST_F(NetworkLoaderTests, manyFailingLoadsInARowAllEnd) {
    route("GET", "get_help", backend::Response::json(200, R"({"other":1})"));
    for (int i = 0; i < 40; ++i) {
        auto outcome = run(loader->load<CountRecord>([](QZHTTPClient& client) { return client.getHelp(); },
                                                     parsed<CountRecord>()));
        ASSERT_TRUE(outcome.failure) << i;
    }
}

TEST_F(NetworkLoaderTests, aJSONObjectBodyIsSentWithServerDatesAndItsAnswerParsed) {
    route("PUT", "feature_state", backend::Response::json(200, R"({"count":4})"));
    auto outcome = run(loader->sendJSONObject<StampedBody, CountRecord>(
        StampedBody{},
        [](QZHTTPClient& client, const platform::JSONValue& body) {
            return client.updateFeatureStateWithDict(body);
        },
        parsed<CountRecord>()));
    ASSERT_EQ(outcome.values.size(), 1u);
    EXPECT_EQ(outcome.values[0].count, 4);
    EXPECT_EQ(nlohmann::json::parse(lastBody),
              (nlohmann::json{{"count", 3}, {"at", "2024-05-01T13:45:09.123Z"}}));
}

TEST_F(NetworkLoaderTests, aBodyThatIsNotAnObjectIsAnEncodingErrorWithoutARequest) {
    route("PUT", "feature_state", backend::Response::json(200, "{}"));
    auto outcome = run(loader->sendJSONObject<std::vector<int>, CountRecord>(
        {1, 2},
        [](QZHTTPClient& client, const platform::JSONValue& body) {
            return client.updateFeatureStateWithDict(body);
        },
        parsed<CountRecord>()));
    EXPECT_EQ(errorOf<NetworkLoader::ServiceError>(outcome.failure).kind(),
              NetworkLoader::ServiceError::Kind::encodingError);
    EXPECT_EQ(requestCount(), 0);
}

TEST_F(NetworkLoaderTests, aJSONDataBodyPassesOnlyOnTheExactAnswerOK) {
    const std::map<std::string, std::vector<std::string>> body{{"interests", {"i1", "i2"}}};
    auto send = [&] {
        return run(loader->sendJSONData(
            body,
            [](QZHTTPClient& client, const platform::Data& json) { return client.updateUserInterests(json); },
            NetworkParser::parseOK));
    };

    route("POST", "user_interests", backend::Response::text(200, "OK"));
    auto accepted = send();
    EXPECT_FALSE(accepted.failure);
    EXPECT_EQ(accepted.values.size(), 1u);
    EXPECT_TRUE(accepted.completed);
    EXPECT_EQ(nlohmann::json::parse(lastBody), (nlohmann::json{{"interests", {"i1", "i2"}}}));

    for (const char* answer : {"ok", "OK\n", "\"OK\""}) {
        route("POST", "user_interests", backend::Response::text(200, answer));
        auto refused = send();
        EXPECT_TRUE(refused.values.empty()) << answer;
        EXPECT_EQ(errorOf<NetworkParser::ParserError>(refused.failure).kind(),
                  NetworkParser::ParserError::Kind::invalidResponse)
            << answer;
    }
}

TEST_F(NetworkLoaderTests, disposingDuringAStalledAnswerEndsTheLoadWithoutAValue) {
    route("GET", "get_help", backend::Response::stall());
    bool parsed = false;
    LoadOutcome<CountRecord> outcome;
    auto running = start(loader->load<CountRecord>([](QZHTTPClient& client) { return client.getHelp(); },
                                                   [&](const QZHTTPResult& answer) {
                                                       parsed = true;
                                                       return NetworkLoader::parseJSON<CountRecord>(answer);
                                                   }),
                         outcome);
    ASSERT_TRUE(waitFor([&] { return requestCount() == 1; }));
    running->dispose();
    EXPECT_TRUE(waitFor([&] { return outcome.interrupted; }));
    EXPECT_TRUE(outcome.values.empty());
    EXPECT_FALSE(outcome.failure);
    EXPECT_FALSE(parsed);
}

// Every record the app loads from the local backend's REST routes decodes from what it serves.
TEST_F(NetworkLoaderTests, eachRecordTheBackendServesLoads) {
    auto loaded = [this](auto producer) {
        auto outcome = run(producer);
        EXPECT_FALSE(outcome.failure) << (outcome.failure ? platform::describe(outcome.failure) : "");
        return outcome.values.size();
    };
    EXPECT_EQ(loaded(loader->load<GetHelpItemsDataSource::HelpDataModel>(
                  [](QZHTTPClient& client) { return client.getHelp(); },
                  parsed<GetHelpItemsDataSource::HelpDataModel>())),
              1u);
    EXPECT_EQ(
        loaded(loader->load<UserInterestsDTO>([](QZHTTPClient& client) { return client.getUserInterests(); },
                                              parsed<UserInterestsDTO>())),
        1u);
    EXPECT_EQ(loaded(loader->load<RelationshipStatusListDTO>(
                  [](QZHTTPClient& client) { return client.getRelationshipStatuses(); },
                  parsed<RelationshipStatusListDTO>())),
              1u);
    EXPECT_EQ(loaded(loader->load<StoreFrontDataDTO>(
                  [](QZHTTPClient& client) { return client.getStorefront(); }, parsed<StoreFrontDataDTO>())),
              1u);
    EXPECT_EQ(loaded(loader->load<Avatar3D::ResourcesVersionSource::UnityVersionDTO>(
                  [](QZHTTPClient& client) { return client.getAvatarBundlesInfoForUnityVersion("2024.5"); },
                  parsed<Avatar3D::ResourcesVersionSource::UnityVersionDTO>())),
              1u);
    EXPECT_EQ(loaded(loader->load<std::vector<WalletNetworkNegotiator::GemConversionModel>>(
                  [](QZHTTPClient& client) { return client.getGemConversions(); },
                  parsed<std::vector<WalletNetworkNegotiator::GemConversionModel>>())),
              1u);

    FeatureState state;
    state.launchStates[FeatureState::LaunchStateFeature::memoryChatPopup] = {2, std::nullopt};
    auto answered = run(loader->sendJSONObject<FeatureState, FeatureState>(
        state,
        [](QZHTTPClient& client, const platform::JSONValue& body) {
            return client.updateFeatureStateWithDict(body);
        },
        parsed<FeatureState>()));
    ASSERT_EQ(answered.values.size(), 1u);
    EXPECT_EQ(answered.values[0], state);
    EXPECT_EQ(chat.appRecords().featureState(account.userId)["features"]["memory_v2"]["num_used"], 2);
}

}  // namespace
