#pragma once

#include <Mirevan/Model/Entities/SavedChatItemContentBaseEntity.h>
#include <Mirevan/Model/Entities/SavedDiaryContentEntryEntity.h>

#include <ObjectStore/DatabaseList.h>

namespace mirevan {

// The content of a saved diary item: its entries, in order.
class SavedDiaryContentEntity
    : public platform::db::Model<SavedDiaryContentEntity, SavedChatItemContentBaseEntity> {
public:
    platform::db::DatabaseList<SavedDiaryContentEntryEntity> entries;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan
