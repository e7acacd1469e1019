#include "EntityStoreFixture.h"

#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Model/Entities/QZMappingError.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Services/Entities/QZPersistenceService.h>

#include <nlohmann/json.hpp>

using namespace mirevan;
using nlohmann::json;
namespace db = platform::db;

namespace {

using JSONSignal = QZPersistenceService::JSONSignal;

class PersistenceServiceTests : public EntityStoreFixture {
protected:
    void SetUp() override {
        EntityStoreFixture::SetUp();
        shared_ = std::shared_ptr<QZEntityStorageService>(storage_.get(), [](QZEntityStorageService*) {});
        persistence_ = std::make_unique<QZPersistenceService>(shared_);
    }

    // Waits for the signal to end; the error when it failed.
    template <class V>
    std::optional<platform::ErrorObject> await(
        const platform::SignalProducer<V, platform::ErrorObject>& signal) {
        return run(signal.map([](const V&) { return platform::Void{}; }));
    }

    std::vector<std::string> botIds() {
        std::vector<std::string> ids;
        for (const auto& bot : mainDatabase()->objects<QZBotEntity>().sorted("id").toVector())
            ids.push_back(bot->id);
        return ids;
    }

    std::shared_ptr<QZEntityStorageService> shared_;
    std::unique_ptr<QZPersistenceService> persistence_;
};

}  // namespace

TEST_F(PersistenceServiceTests, EveryFailurePassesItsErrorOnAndStoresNothing) {
    struct Case {
        const char* name;
        JSONSignal source;
        QZPersistenceService::WriteStageBlock stage;
        std::string expectedDomain;
    };
    const Case cases[] = {
        {"source fails", JSONSignal::error(platform::ErrorObject("network", 7)), nullptr, "network"},
        {"JSON does not map", JSONSignal::value(json::parse(R"([{"id": "b-1"}, {"id": 5}])")), nullptr,
         std::string(kQZJSONAdapterErrorDomain)},
        {"write fails", JSONSignal::value(json::parse(R"({"id": "b-1"})")),
         [](db::DatabaseInstance&, const QZEntities&) { throw platform::ErrorObject("disk", 13); }, "disk"},
    };
    for (const auto& c : cases) {
        const auto signal =
            c.stage ? persistence_->persistJSONFromSignal(c.source, QZBotEntity::schema(), c.stage)
                    : persistence_->persistJSONFromSignal(c.source, QZBotEntity::schema());
        const auto failure = await(signal);
        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(failure->domain(), c.expectedDomain) << c.name;
        EXPECT_TRUE(botIds().empty()) << c.name;
    }
}

TEST_F(PersistenceServiceTests, EachJSONValueIsOneWriteAndTheResultReplays) {
    const auto signal = persistence_->persistJSONFromSignal(
        JSONSignal::values({json::parse(R"({"id": "b-1", "name": "Ada"})"),
                            json::parse(R"([{"id": "b-2"}, {"id": "b-3"}])"), json("ignored")}),
        QZBotEntity::schema());
    ASSERT_FALSE(await(signal));
    EXPECT_EQ(botIds(), (std::vector<std::string>{"b-1", "b-2", "b-3"}));

    std::vector<std::size_t> sizes;  // a late subscriber sees every write's entities
    signal.subscribeNext([&](QZEntities entities) { sizes.push_back(entities.size()); });
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 2, 0}));
}

TEST_F(PersistenceServiceTests, WriteStageAndCleaningRunInsideTheWrite) {
    ASSERT_FALSE(await(persistence_->persistJSONFromSignal(
        JSONSignal::value(json::parse(R"([{"id": "old"}, {"id": "b-1"}])")), QZBotEntity::schema())));
    std::vector<std::string> staged;
    ASSERT_FALSE(await(persistence_->persistJSONFromSignal(
        JSONSignal::values({json::parse(R"({"id": "b-1"})"), json::array()}), QZBotEntity::schema(),
        [&](db::DatabaseInstance& database, const QZEntities& entities) {
            EXPECT_TRUE(database.isInWriteTransaction());
            for (const auto& entity : entities)
                staged.push_back(std::static_pointer_cast<QZBotEntity>(entity)->id);
        })));
    EXPECT_EQ(staged, (std::vector<std::string>{"b-1"}));  // not called for the empty list

    ASSERT_FALSE(await(persistence_->persistJSONWithCleaningFromSignal(
        JSONSignal::value(json::parse(R"({"id": "b-2"})")), QZBotEntity::schema())));
    EXPECT_EQ(botIds(), (std::vector<std::string>{"b-2"}));
}

TEST_F(PersistenceServiceTests, AMessageFromTheServerTakesOverTheClientIdOfItsEarlierCopy) {
    auto profile = std::make_shared<QZUserProfileEntity>();
    profile->id = "user-1";
    ASSERT_FALSE(run(storage_->write([profile](db::DatabaseInstance& d) { d.add(profile); })));
    int queries = 0;
    persistence_->setQueryMessageSend([&] { ++queries; });

    const auto botMessage = [](const char* clientToken, const char* text) {
        return json{{"id", "s-1"},
                    {"meta",
                     {{"client_token", clientToken},
                      {"chat_id", "chat-1"},
                      {"author_id", "bot-1"},
                      {"nature", "Robot"},
                      {"timestamp", "2024-03-05T14:07:09Z"}}},
                    {"content", {{"type", "text"}, {"text", text}}}};
    };
    ASSERT_FALSE(await(persistence_->persistMessageFromJSON_withUpdatedTime(botMessage("first", "draft"))));
    // Nobody keeps the second signal: the write and what follows it happen all the same.
    (void)persistence_->persistMessageFromJSON_withUpdatedTime(botMessage("second", "final"));
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return queries == 2; }, 10));

    const auto all = mainDatabase()->objects<QZMessageEntity>().toVector();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->clientID, "first");
    EXPECT_EQ(all[0]->content->text, "final");
    EXPECT_EQ(queries, 2);
}
