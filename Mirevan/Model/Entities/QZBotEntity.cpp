#include <Mirevan/Model/Entities/QZBotEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

#include <ObjectStore/DatabaseInstance.h>

namespace mirevan {

const platform::db::ObjectSchema& QZBotEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<QZBotEntity>(
        "QZBotEntity",
        {{"id", &QZBotEntity::id},
         {"name", &QZBotEntity::name},
         {"avatarURL", &QZBotEntity::avatarURL},
         {"gender", &QZBotEntity::gender},
         {"lastUpdated", &QZBotEntity::lastUpdated},
         {"contentVersion", &QZBotEntity::contentVersion},
         {"mood", &QZBotEntity::mood},
         {"stats", &QZBotEntity::stats},
         {"dialogVersionId", &QZBotEntity::dialogVersionId},
         {"dialogVersionName", &QZBotEntity::dialogVersionName},
         {"dialogVersionSetupAvailable", &QZBotEntity::dialogVersionSetupAvailable},
         {"voiceId", &QZBotEntity::voiceId},
         {"arSessionsCount", &QZBotEntity::arSessionsCount},
         {"exhaustion", &QZBotEntity::exhaustion},
         {"avatar", &QZBotEntity::avatar},
         {"roomItems", &QZBotEntity::roomItems},
         {"tavelPromoAvailable", &QZBotEntity::tavelPromoAvailable}},
        "id");
    return schema;
}

const JSONKeyPathTable& QZBotEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("id", "id", &QZBotEntity::id),
        key("name", "name", &QZBotEntity::name),
        key("avatarURL", "icon_url", &QZBotEntity::avatarURL),
        named("gender", "gender", &QZBotEntity::gender, QZStringToGenderTransformerName),
        key("lastUpdated", "last_updated", &QZBotEntity::lastUpdated),
        key("mood", "mood", &QZBotEntity::mood),
        key("stats", "stats", &QZBotEntity::stats),
        key("dialogVersionId", "dialog_version.id", &QZBotEntity::dialogVersionId),
        key("dialogVersionName", "dialog_version.name", &QZBotEntity::dialogVersionName),
        key("dialogVersionSetupAvailable", "dialog_version_setup_enabled",
            &QZBotEntity::dialogVersionSetupAvailable),
        key("voiceId", "voice_id", &QZBotEntity::voiceId),
        key("arSessionsCount", "ar_sessions_count", &QZBotEntity::arSessionsCount),
        key("exhaustion", "exhaustion", &QZBotEntity::exhaustion),
        key("avatar", "avatar_v2", &QZBotEntity::avatar),
        key("roomItems", "room_items", &QZBotEntity::roomItems),
    };
    return table;
}

std::shared_ptr<QZBotEntity> QZBotEntity::myPersonalBot() {
    return platform::db::DatabaseInstance::defaultInstance()->objects<QZBotEntity>().first();
}

}  // namespace mirevan
