#include <BackendTesting/BackendFixture.h>

#include <Backend/ChatBackend.h>
#include <Backend/ChatBackendAppRecords.h>
#include <Mirevan/Model/DTO/UserInterestsDTO.h>
#include <Mirevan/Networking/NetworkLoader/NetworkLoader.h>
#include <Mirevan/Networking/ServerAccessTracker.h>
#include <Mirevan/Services/Interests/ConcreteInterestsRepository.h>

#include <Core/UserDefaults.h>
#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <Reactive/Sink.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

using namespace mirevan;

namespace {

using Cached = std::optional<UserInterestsDTO>;

// What the screen would see of one subscription.
struct Received {
    std::vector<std::vector<UserInterest>> lists;
    bool finished = false;
    std::exception_ptr failure;
    bool ended() const { return finished || failure; }
};

class ConcreteInterestsRepositoryTests : public BackendFixture {
protected:
    ConcreteInterestsRepositoryTests() : chat(server) {
        platform::UserDefaults::removePersistentDomain(PersonalDefaultsStorage::suiteName);
        account = chat.addUser("Alex");
        QZHTTPClient::Dependencies dependencies;
        dependencies.session = {[this] { return account.userId; },       [this] { return account.authToken; },
                                [] { return std::string("device-1"); },  {},
                                std::make_shared<ServerAccessTracker>(), std::string()};
        dependencies.baseURL = [this] { return *platform::URL::parse(server.apiURL()); };
        auto loader = std::make_shared<NetworkLoader>(std::make_shared<QZHTTPClient>(dependencies));
        repository = std::make_shared<ConcreteInterestsRepository>(loader, storage);
    }
    ~ConcreteInterestsRepositoryTests() override {
        platform::UserDefaults::removePersistentDomain(PersonalDefaultsStorage::suiteName);
    }

    PersonalDefaultsStorage::KeyWrapper<Cached>& cache() {
        return storage->entry<Cached>(PersonalDefaultsStorage::Keys::interests, std::nullopt);
    }

    template <class Publisher, class OnValue>
    Received receive(Publisher publisher, OnValue onValue) {
        Received received;
        auto subscription =
            publisher |
            platform::sink(onValue, [&](const platform::Completion<std::exception_ptr>& completion) {
                if (completion.isFailure())
                    received.failure = completion.error();
                else
                    received.finished = true;
            });
        EXPECT_TRUE(waitFor([&] { return received.ended(); }));
        return received;
    }

    Received load() {
        Received received;
        auto result = receive(repository->loadInterests(), [&](std::vector<UserInterest> list) {
            received.lists.push_back(std::move(list));
        });
        result.lists = std::move(received.lists);
        return result;
    }

    Received save(std::vector<std::string> ids) {
        return receive(repository->saveInterests(std::move(ids)), [](platform::Never) {});
    }

    static UserInterestsDTO cachedList() {
        return {{{"interest_music", "Music", "https://cdn.example.org/interests/music.png", false},
                 {"interest_chess", "Chess", "not a url", true}}};
    }

    backend::ChatBackend chat;
    backend::ChatAccount account;
    std::shared_ptr<PersonalDefaultsStorage> storage = std::make_shared<PersonalDefaultsStorage>();
    std::shared_ptr<ConcreteInterestsRepository> repository;
};

TEST_F(ConcreteInterestsRepositoryTests, withoutACacheOnlyTheServersListComesAndIsCached) {
    const auto received = load();
    ASSERT_FALSE(received.failure);
    EXPECT_TRUE(received.finished);
    ASSERT_EQ(received.lists.size(), 1u);
    const auto& list = received.lists[0];
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, "interest_music");
    EXPECT_TRUE(list[0].isChosen);
    ASSERT_TRUE(list[0].imageURL);
    EXPECT_EQ(list[0].imageURL->absoluteString(), "https://cdn.example.org/interests/music.png");
    EXPECT_FALSE(list[2].imageURL) << "an item without an image";
    ASSERT_TRUE(cache().value());
    EXPECT_EQ(cache().value()->interests.size(), 3u);
}

TEST_F(ConcreteInterestsRepositoryTests, theCachedListComesFirstThenTheServersWhichIsCachedLast) {
    cache().set(cachedList());
    std::vector<Cached> published;
    auto watching = cache().property() | platform::sink([&](Cached value) { published.push_back(value); });

    const auto received = load();
    ASSERT_EQ(received.lists.size(), 2u);
    ASSERT_EQ(received.lists[0].size(), 2u);
    EXPECT_EQ(received.lists[0][1].id, "interest_chess");
    EXPECT_FALSE(received.lists[0][1].imageURL) << "a string that is not a URL gives no image";
    EXPECT_EQ(received.lists[1].size(), 3u);
    ASSERT_FALSE(published.empty());
    EXPECT_EQ(published.back()->interests.size(), 3u) << "the server's list is stored last";
}

TEST_F(ConcreteInterestsRepositoryTests, aFailingServerFailsAfterTheCachedList) {
    cache().set(cachedList());
    chat.appRecords().failNextRequests("GET", "user_interests", 500, 1);
    const auto received = load();
    ASSERT_EQ(received.lists.size(), 1u);
    EXPECT_EQ(received.lists[0].size(), 2u);
    ASSERT_TRUE(received.failure);
    EXPECT_THROW(std::rethrow_exception(received.failure), NetworkLoader::ServiceError);
    EXPECT_EQ(cache().value(), cachedList());
}

TEST_F(ConcreteInterestsRepositoryTests, anAcceptedChoiceMarksTheCachedItemsAndReachesTheServer) {
    cache().set(cachedList());
    const auto saved = save({"interest_music"});
    ASSERT_FALSE(saved.failure);
    EXPECT_TRUE(saved.finished);
    ASSERT_TRUE(cache().value());
    EXPECT_TRUE(cache().value()->interests[0].chosen);
    EXPECT_FALSE(cache().value()->interests[1].chosen);
    EXPECT_EQ(cache().value()->interests[1].imageURL, "not a url");
    const auto listed = chat.appRecords().interests(account.userId)["interests"];
    EXPECT_TRUE(listed[0]["chosen"].get<bool>());
    EXPECT_FALSE(listed[2]["chosen"].get<bool>());

    ASSERT_TRUE(save({}).finished) << "an empty choice is a choice";
    EXPECT_FALSE(cache().value()->interests[0].chosen);
}

TEST_F(ConcreteInterestsRepositoryTests, anAcceptedChoiceWithoutACacheCachesNothing) {
    ASSERT_TRUE(save({"interest_music"}).finished);
    EXPECT_FALSE(cache().value());
}

TEST_F(ConcreteInterestsRepositoryTests, aRefusedChoiceFailsAndLeavesTheCache) {
    cache().set(cachedList());
    server.handlers().on("POST", "user_interests", [](const backend::Request&) {
        return backend::Response::json(200, R"({"status":"OK"})");
    });
    const auto saved = save({"interest_music"});
    ASSERT_TRUE(saved.failure);
    EXPECT_THROW(std::rethrow_exception(saved.failure), NetworkParser::ParserError);
    EXPECT_EQ(cache().value(), cachedList());
}

}  // namespace
