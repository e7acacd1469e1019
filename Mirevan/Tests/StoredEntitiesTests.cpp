#include "EntityStoreFixture.h"

#include <Mirevan/Model/Entities/AvatarEntity.h>
#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Model/Entities/QZLibraryEntity.h>
#include <Mirevan/Model/Entities/QZMappingError.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZMissionEntity.h>
#include <Mirevan/Model/Entities/QZSpotlightEntity.h>
#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Model/Entities/RoomItemVariationEntity.h>
#include <Mirevan/Services/Entities/QZAppUpdateInfo.h>
#include <Mirevan/Services/Entities/QZBotProfileJSONAdapter.h>
#include <Mirevan/Services/Entities/QZIdWithTimestamp.h>

#include <nlohmann/json.hpp>

using namespace mirevan;
using nlohmann::json;
namespace db = platform::db;

TEST(StoredEntitiesTests, TheBotCarriesItsAvatarAndRoomByTheirWireForms) {
    const auto bot = QZBaseEntity::entityFromJSONDictionary<QZBotEntity>(json::parse(R"({
        "id": "bot-1",
        "avatar_v2": {"id": "a-1", "type": "custom", "gender": "non-binary", "age": 27.5, "body_type_params": ["chest"],
                      "body_type": {"chest": 40, "leg_top": 75.9}, "model": {"ios": {"image_url": "p.png"}},
                      "active_variations": [{"id": "v-1", "unity_id": "u-1", "unity_meta": {"color": "red"},
                                             "ios_bundles": [{"id": "b-1", "bundle_url": "https://b", "bundle_hash": "h"}]}]},
        "room_items": [{"id": "r-1", "slot_id": "sofa", "ios_bundles": []}]
    })"));
    const auto avatar = bot->avatar.get();
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->type, "custom");
    EXPECT_EQ(avatar->gender, 3);
    EXPECT_FLOAT_EQ(avatar->age, 27.5f);
    EXPECT_EQ(avatar->previewURL, "p.png");
    EXPECT_FALSE(avatar->iconURL);
    EXPECT_TRUE(avatar->bodyTypeParams.empty());  // the selected avatar does not read them
    ASSERT_EQ(avatar->bodyCustomizations.size(), 2u);
    EXPECT_EQ(avatar->bodyCustomizations[0]->rawId, "chest");
    EXPECT_EQ(avatar->bodyCustomizations[1]->value, 75);
    EXPECT_EQ(avatar->items[0]->bundles[0]->hashStr, "h");
    EXPECT_EQ(json::parse(*avatar->items[0]->meta), json::parse(R"({"color": "red"})"));
    EXPECT_EQ(bot->roomItems[0]->slotId(), "sofa");

    const auto back = bot->toJSON();
    EXPECT_EQ(back["avatar_v2"]["body_type"], json::parse(R"({"chest": 40, "leg_top": 75})"));
    EXPECT_EQ(back["avatar_v2"]["gender"], "non-binary");
    EXPECT_EQ(back["avatar_v2"]["active_variations"][0]["unity_meta"]["color"], "red");

    bot->name = "Ada";
    bot->voiceId = "v-1";
    const auto profile = QZBotProfileJSONAdapter::JSONDictionaryFromModel(*bot);
    std::vector<std::string> keys;
    for (auto it = profile.begin(); it != profile.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"avatar_v2", "name", "room_items",
                                              "voice_id"}));  // "id" and unset fields stay out

    const auto preset = QZBaseEntity::entityFromJSONDictionary<AvatarEntity>(
        json::parse(R"({"id": "a-2", "body_type_params": ["chest", "arm_top"]})"));
    EXPECT_EQ(qz_stringsArray(preset->bodyTypeParams), (std::vector<std::string>{"chest", "arm_top"}));
}

TEST(StoredEntitiesTests, JourneyRecordsKeepTheirDefaultsAndNestedPaths) {
    const auto mission = QZBaseEntity::entityFromJSONDictionary<QZMissionEntity>(json::parse(
        R"({"id": "m-1", "progress": {"type": "done"}, "mission_type": "daily", "awarded_skills": ["a", "b"]})"));
    EXPECT_EQ(mission->progress, "done");
    EXPECT_EQ(mission->type, "daily");
    EXPECT_EQ(qz_stringsArray(mission->awardedSkills), (std::vector<std::string>{"a", "b"}));

    const auto library = QZBaseEntity::entityFromJSONDictionary<QZLibraryEntity>(json::parse(R"({
        "categories": [{"id": "c-1", "title": "Calm"}],
        "tracks": [{"id": "t-1", "name": "Named", "title": "ignored"}]
    })"));
    EXPECT_EQ(library->lastUpdated, platform::Date::distantPast());
    EXPECT_EQ(library->tracks[0]->title, "Named");
    EXPECT_EQ(library->tracks[0]->lastMissionsUpdate, platform::Date::distantPast());

    const auto spotlight = QZBaseEntity::entityFromJSONDictionary<QZSpotlightEntity>(json::parse(
        R"({"spotlight": {"current_mission": {"id": "m-2"}, "meta": {"type": "current_mission"}}})"));
    EXPECT_EQ(spotlight->id, "1");
    EXPECT_EQ(spotlight->currentMission->id, "m-2");
    EXPECT_EQ(spotlight->type, "current_mission");

    const auto message = QZBaseEntity::entityFromJSONDictionary<QZMessageEntity>(json::parse(R"({
        "widget": {"id": "w", "type": "mission_recommendation", "skip_enabled": true,
                   "mission": {"title": "Walk", "icon_url": "ignored", "track_image_url": "t.png", "progress": "ignored"}}
    })"));
    const auto brief = message->widget->briefMission.get();
    ASSERT_TRUE(brief);
    EXPECT_EQ(brief->id(), "");
    EXPECT_EQ(brief->iconUrl, "t.png");
    EXPECT_FALSE(brief->progress);
    EXPECT_TRUE(message->widget->skipEnabled);
}

TEST(StoredEntitiesTests, TheAgeGateStatusReadsItsWireNames) {
    struct Case {
        json status;
        std::int64_t stored;
    };
    const Case cases[] = {{"Locked", 1}, {"RequestAge", 0}, {"Success", 2}, {"Something", 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        const auto profile = QZBaseEntity::entityFromJSONDictionary<QZUserProfileEntity>(
            json{{"id", "u"}, {"birthday_status", c.status}, {"birthday_iso", "2000-02-29"}});
        EXPECT_EQ(profile->ageGateStatus, c.stored) << c.status;
        EXPECT_EQ(profile->birthday, "2000-02-29");
    }
    auto odd = std::make_shared<QZUserProfileEntity>();
    odd->ageGateStatus = 9;
    EXPECT_EQ(odd->toJSON()["birthday_status"], "undefinite");
}

TEST(StoredEntitiesTests, SmallWireRecordsDecode) {
    platform::JSONDecoder decoder;
    const auto update = decoder.decode<QZAppUpdateInfo>(R"({"message": "Please update", "force": true})");
    EXPECT_EQ(update.message, "Please update");
    EXPECT_TRUE(update.forced);
    EXPECT_FALSE(decoder.decode<QZAppUpdateInfo>("{}").forced);

    decoder.dateDecodingStrategy = platform::DateDecodingStrategy::iso8601();
    const auto stamped =
        decoder.decode<QZIdWithTimestamp>(R"({"id": "x", "last_updated": "2024-03-05T14:07:09Z"})");
    EXPECT_EQ(stamped.lastUpdated.timeIntervalSince1970(), 1709647629);
}

class StoredEntitiesStoreTests : public EntityStoreFixture {};

TEST_F(StoredEntitiesStoreTests, ASelectWidgetWithoutItemsRejectsTheWholeImport) {
    const auto message = [](const char* clientID, const char* widgetType) {
        return QZBaseEntity::entityFromJSONDictionary<QZMessageEntity>(
            json{{"meta",
                  {{"client_token", clientID}, {"chat_id", "chat-1"}, {"timestamp", "2024-03-05T14:07:09Z"}}},
                 {"widget", {{"id", "w"}, {"type", widgetType}}}});
    };
    const auto failure = run(storage_->storageOperation()
                                 .beginWriteTransaction()
                                 .importObjects({message("fine", "text"), message("bad", "multiselect")})
                                 .commitWriteTransaction()
                                 .execute());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->domain(), "widget validity");
    EXPECT_EQ(failure->code(), 1);
    EXPECT_EQ(failure->localizedDescription(), "Malformed select widget");
    EXPECT_EQ(mainDatabase()->objects<QZMessageEntity>().count(), 0u);

    ASSERT_FALSE(run(storage_->storageOperation()
                         .beginWriteTransaction()
                         .importObjects({message("fine", "text")})
                         .commitWriteTransaction()
                         .execute()));
    EXPECT_EQ(mainDatabase()->objects<QZMessageEntity>().count(), 1u);
}

TEST_F(StoredEntitiesStoreTests, TheBotIsStoredWithItsAvatarAndRoom) {
    auto bot = QZBaseEntity::entityFromJSONDictionary<QZBotEntity>(json::parse(R"({
        "id": "bot-1", "avatar_v2": {"id": "a-1", "type": "custom", "body_type": {"chest": 40},
                                     "active_variations": [{"id": "v-1", "ios_bundles": [{"id": "b-1"}]}]},
        "room_items": [{"id": "r-1", "ios_bundles": [{"id": "b-2", "bundle_hash": "h2"}]}]
    })"));
    ASSERT_FALSE(
        run(storage_->write([bot](db::DatabaseInstance& d) { d.add(bot, db::UpdatePolicy::update); })));
    const auto stored = mainDatabase()->object<QZBotEntity>("bot-1");
    ASSERT_TRUE(stored && stored->avatar);
    EXPECT_EQ(stored->avatar->bodyCustomizations[0]->value, 40);
    EXPECT_EQ(stored->avatar->items[0]->bundles[0]->id, "b-1");
    EXPECT_EQ(stored->roomItems[0]->bundles[0]->hashStr, "h2");
    EXPECT_EQ(mainDatabase()->objects<AvatarEntity>().count(), 0u);  // presets are a table of their own
}
