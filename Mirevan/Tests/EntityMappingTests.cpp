#include "EntityStoreFixture.h"

#include <Mirevan/Model/Entities/AvatarEntity.h>
#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Model/Entities/QZMappingError.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Services/Entities/QZEntityMapperService.h>

#include <nlohmann/json.hpp>

#include <fstream>

using namespace mirevan;
using nlohmann::json;

namespace {

const json kMessage = json::parse(R"({
    "id": "s-1",
    "meta": {"client_token": "C-1", "chat_id": "chat-1", "bot_id": "bot-1", "author_id": "bot-1",
             "nature": "Robot", "timestamp": "2024-03-05T14:07:09Z", "permitted_actions": ["Like", "Love"]},
    "content": {"type": "images", "text": "hi", "images": ["a.png", "b.png"]},
    "widget": {"id": "w", "type": "multiselect", "items": [{"id": "1", "title": "One", "action": {"type": "journey"}}]},
    "blurred_type": "selfie",
    "reroll_type": "something new",
    "effects": {"hideInput": true}
})");

}  // namespace

TEST(EntityMappingTests, MessageKeyPathsMapBothWays) {
    const auto m = QZBaseEntity::entityFromJSONDictionary<QZMessageEntity>(kMessage);
    EXPECT_EQ(m->serverID, "s-1");
    EXPECT_EQ(m->clientID, "C-1");
    EXPECT_EQ(m->date.timeIntervalSince1970(), 1709647629);
    EXPECT_EQ(m->messageActions, QZMessageActions::like | QZMessageActions::love);
    EXPECT_EQ(m->content->type, 2);
    EXPECT_EQ(qz_stringsArray(m->content->images), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(m->widget->type, 2);
    EXPECT_EQ(m->widget->items[0]->action, 2);
    EXPECT_EQ(m->blurredType, 3);
    EXPECT_EQ(m->rerollType, 0);
    EXPECT_TRUE(m->hideInput);

    const auto back = m->toJSON();
    EXPECT_EQ(back["meta"]["client_token"], "C-1");
    EXPECT_EQ(back["meta"]["timestamp"], "2024-03-05T14:07:09Z");
    EXPECT_EQ(back["content"]["images"], json::array({"a.png", "b.png"}));
    EXPECT_EQ(back["reroll_type"], "initial");
    EXPECT_FALSE(back.contains("widget_response"));  // absent values are left out
}

TEST(EntityMappingTests, JSONOfTheWrongShapeIsAMappingError) {
    const json bad[] = {
        json::array({1}),
        json::parse(R"({"id": 5})"),
        json::parse(R"({"meta": {"timestamp": "yesterday"}})"),
        json::parse(R"({"content": "text"})"),
    };
    for (const auto& value : bad)
        EXPECT_THROW(QZEntityMapperService::mapEntities(QZMessageEntity::schema(), value), QZMappingError)
            << value.dump();
}

TEST(EntityMappingTests, ValuesOutsideTheirFieldAreMappingErrorsNamingTheKey) {
    struct Case {
        const char* json;
        const char* key;
    };
    const Case cases[] = {
        {R"({"status": 1e300})", "\"status\""},
        {R"({"status": -1e300})", "\"status\""},
        {R"({"status": 1.5})", "\"status\""},
        {R"({"status": 9223372036854775808})", "\"status\""},    // 2^63 as an integer
        {R"({"status": 9223372036854775808.0})", "\"status\""},  // 2^63 as a float
        {R"({"status": 18446744073709551615})", "\"status\""},
        {R"({"meta": {"timestamp": 1e300}})", "\"meta.timestamp\""},
        {R"({"meta": {"timestamp": -1e300}})", "\"meta.timestamp\""},
        {R"({"meta": {"timestamp": 253402300800}})", "\"meta.timestamp\""},  // year 10000
        // A Boolean is not a number, nor a number a Boolean, nor anything but a text a name.
        {R"({"status": true})", "\"status\""},
        {R"({"effects": {"hideInput": 1}})", "\"effects.hideInput\""},
        {R"({"blurred": 0})", "\"blurred\""},
        {R"({"reroll_type": 2})", "\"reroll_type\""},
        {R"({"content": {"type": false}})", "(\"type\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            QZBaseEntity::entityFromJSONDictionary<QZMessageEntity>(json::parse(c.json));
            ADD_FAILURE() << "mapped";
        } catch (const QZMappingError& error) {
            EXPECT_NE(error.localizedDescription().find(c.key), std::string::npos)
                << error.localizedDescription();
        }
    }
    // A body part's percentage is an integer too, however the avatar's own mapping reads it.
    EXPECT_THROW(QZBaseEntity::entityFromJSONDictionary<AvatarEntity>(
                     json::parse(R"({"body_type": {"chest": 1e300}})")),
                 QZMappingError);
    EXPECT_EQ(
        QZBaseEntity::entityFromJSONDictionary<AvatarEntity>(json::parse(R"({"body_type": {"chest": 42.7}})"))
            ->bodyCustomizations[0]
            ->value,
        42);
    // The edges themselves still map, and write back as they came.
    const auto m = QZBaseEntity::entityFromJSONDictionary<QZMessageEntity>(
        json::parse(R"({"status": -9223372036854775808, "meta": {"timestamp": 253402300799}})"));
    EXPECT_EQ(m->status, INT64_MIN);
    EXPECT_EQ(m->toJSON()["meta"]["timestamp"], "9999-12-31T23:59:59Z");
    EXPECT_EQ(
        QZBaseEntity::entityFromJSONDictionary<QZMessageEntity>(json::parse(R"({"status": 2.0})"))->status,
        2);
}

TEST(EntityMappingTests, MergeKeepsThePrimaryKeyAndMergesLinkedEntities) {
    auto stored = QZBaseEntity::entityFromJSONDictionary<QZBotEntity>(
        json::parse(R"({"id": "bot-1", "name": "Ada", "mood": {"title": "calm", "description": "quiet"}})"));
    const auto incoming = QZBaseEntity::entityFromJSONDictionary<QZBotEntity>(
        json::parse(R"({"id": "bot-2", "mood": {"title": "glad"}})"));
    stored->mergeValuesForKeysFromModel(*incoming);
    EXPECT_EQ(stored->id, "bot-1");
    EXPECT_EQ(stored->name, "Ada");
    EXPECT_EQ(stored->mood->moodTitle, "glad");
    EXPECT_EQ(stored->mood->moodDescription, "quiet");
}

TEST(DefaultDatabaseTests, EarlierVersionsAndUnreadableFilesAreReplaced) {
    const auto documents =
        std::filesystem::temp_directory_path() / ("entities-db-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(documents);
    for (const auto* name : {"default_v4.sqlite", "default_v5.sqlite"})
        std::ofstream(documents / name) << "not a database";

    configureDefaultDatabase(documents);
    {
        auto database = platform::db::DatabaseInstance::defaultInstance();
        EXPECT_EQ(database->path(), documents / "default_v5.sqlite");
        EXPECT_EQ(database->objects<QZMessageEntity>().count(), 0u);
    }
    EXPECT_FALSE(std::filesystem::exists(documents / "default_v4.sqlite"));
    std::filesystem::remove_all(documents);
}
