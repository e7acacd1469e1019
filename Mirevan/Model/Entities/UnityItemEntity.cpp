#include <Mirevan/Model/Entities/UnityItemEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& UnityItemEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<UnityItemEntity>(
        "UnityItemEntity",
        {{"rawUnityId", &UnityItemEntity::rawUnityId}, {"bundles", &UnityItemEntity::bundles}}, "rawUnityId");
    return schema;
}

const JSONKeyPathTable& UnityItemEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("rawUnityId", "unity_id", &UnityItemEntity::rawUnityId),
        key("bundles", "ios_bundles", &UnityItemEntity::bundles),
    };
    return table;
}

}  // namespace mirevan
