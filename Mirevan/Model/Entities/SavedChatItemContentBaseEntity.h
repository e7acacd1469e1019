#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <Core/Date.h>
#include <ObjectStore/ObjectSchema.h>

#include <optional>
#include <string>
#include <vector>

namespace mirevan {

// What every kind of saved item's content has. Only its subclasses are stored.
class SavedChatItemContentBaseEntity
    : public platform::db::Model<SavedChatItemContentBaseEntity, QZBaseEntity> {
public:
    std::string id;  // also the id of the item's preview
    std::optional<std::string> type;
    std::optional<std::string> caption;
    std::optional<std::string> name;
    std::optional<platform::Date> timestamp;
    bool read = false;
    std::optional<std::string> imageUrlString;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;

protected:
    // The stored properties of this class, for the subclasses' schemas.
    static std::vector<platform::db::Property> properties();
};

}  // namespace mirevan
