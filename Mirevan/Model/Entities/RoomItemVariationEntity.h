#pragma once

#include <Mirevan/Model/Entities/BundleInfoEntity.h>
#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

// One room item of the bot: the product variation standing in one slot of its room.
class RoomItemVariationEntity : public platform::db::Model<RoomItemVariationEntity, QZBaseEntity> {
public:
    std::string rawId;
    std::optional<std::string> rawStoreProductId;
    std::optional<std::string> rawUnityId;
    platform::db::DatabaseList<BundleInfoEntity> bundles;
    std::optional<std::string> rawSlotId;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;

    // The room slot (the stored `rawSlotId`).
    const std::optional<std::string>& slotId() const { return rawSlotId; }
    void setSlotId(std::optional<std::string> slot) { rawSlotId = std::move(slot); }
};

}  // namespace mirevan
