#include <BackendTesting/BackendFixture.h>

#include <Backend/ChatBackend.h>
#include <Mirevan/Networking/NetworkLoader/NetworkLoader.h>
#include <Mirevan/Networking/NetworkLoader/NetworkParser.h>
#include <Mirevan/Networking/ServerAccessTracker.h>

#include <Core/Date.h>

#include <atomic>
#include <cmath>
#include <optional>
#include <string>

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

    // Runs a load to its end; answers the record or the failure.
    template <class T>
    std::pair<std::optional<T>, std::exception_ptr> load(const NetworkLoader::Request& request,
                                                         NetworkLoader::Parse<T> parse) {
        std::optional<T> value;
        std::exception_ptr failure;
        std::atomic<bool> done = false;
        std::atomic<bool> onMainThread = false;
        auto [lifetime, token] = platform::Lifetime::make();
        loader->load<T>(
            request, parse,
            platform::Observer<T, std::exception_ptr>([&](platform::Event<T, std::exception_ptr> event) {
                onMainThread = onMainThread || platform::RunLoop::isMainThread();
                if (event.isValue())
                    value = event.get();
                else if (event.kind() == platform::Event<T, std::exception_ptr>::Kind::failed)
                    failure = event.error();
                if (!event.isValue()) done = true;
            }),
            lifetime);
        EXPECT_TRUE(waitFor([&] { return done.load(); }));
        EXPECT_FALSE(onMainThread) << "parsed on the main thread";
        return {value, failure};
    }

    backend::ChatBackend chat;
    backend::ChatAccount account;
    std::unique_ptr<NetworkLoader> loader;
};

TEST_F(NetworkLoaderTests, aLoadParsesTheAnswerIntoAWireRecordWithServerDates) {
    auto [profile, failure] =
        load<ProfileRecord>([](QZHTTPClient& client) { return client.getUser(); },
                            [](const QZHTTPResult& r) { return parseJSON<ProfileRecord>(r); });
    ASSERT_FALSE(failure);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->id, account.userId);
    EXPECT_EQ(profile->lastUpdated.timeIntervalSince1970(), std::floor(clock->now() * 1000) / 1000);
}

TEST_F(NetworkLoaderTests, failuresOfTheRequestAndOfTheParseReachTheObserver) {
    chat.revokeToken(account.userId);
    auto [none, networkFailure] =
        load<ProfileRecord>([](QZHTTPClient& client) { return client.getUser(); },
                            [](const QZHTTPResult& r) { return parseJSON<ProfileRecord>(r); });
    EXPECT_FALSE(none);
    try {
        std::rethrow_exception(networkFailure);
    } catch (const NetworkLoader::ServiceError& error) {
        EXPECT_EQ(error.kind(), NetworkLoader::ServiceError::Kind::networkError);
    } catch (...) {
        ADD_FAILURE() << "not a service error";
    }

    server.handlers().on("GET", "get_help",
                         [](const backend::Request&) { return backend::Response::json(200, "{}"); });
    auto [acknowledged, parseFailure] = load<int>([](QZHTTPClient& client) { return client.getHelp(); },
                                                  [](const QZHTTPResult& r) {
                                                      NetworkParser::parseAcknowledgement(r);
                                                      return 1;
                                                  });
    EXPECT_FALSE(acknowledged);
    EXPECT_THROW(std::rethrow_exception(parseFailure), NetworkParser::ParserError);
}

}  // namespace
