#include <Mirevan/Model/Entities/RoomItemVariationEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& RoomItemVariationEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<RoomItemVariationEntity>(
        "RoomItemVariationEntity",
        {{"rawId", &RoomItemVariationEntity::rawId},
         {"rawStoreProductId", &RoomItemVariationEntity::rawStoreProductId},
         {"rawUnityId", &RoomItemVariationEntity::rawUnityId},
         {"bundles", &RoomItemVariationEntity::bundles},
         {"rawSlotId", &RoomItemVariationEntity::rawSlotId}},
        "rawId");
    return schema;
}

const JSONKeyPathTable& RoomItemVariationEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("rawId", "id", &RoomItemVariationEntity::rawId),
        key("rawStoreProductId", "store_item_id", &RoomItemVariationEntity::rawStoreProductId),
        key("rawUnityId", "unity_id", &RoomItemVariationEntity::rawUnityId),
        key("bundles", "ios_bundles", &RoomItemVariationEntity::bundles),
        key("rawSlotId", "slot_id", &RoomItemVariationEntity::rawSlotId),
    };
    return table;
}

}  // namespace mirevan
