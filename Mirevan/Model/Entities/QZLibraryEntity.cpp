#include <Mirevan/Model/Entities/QZLibraryEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& QZLibraryEntity::schema() {
    static const auto schema =
        platform::db::ObjectSchema::of<QZLibraryEntity>("QZLibraryEntity",
                                                        {{"id_", &QZLibraryEntity::id_},
                                                         {"lastUpdated", &QZLibraryEntity::lastUpdated},
                                                         {"categories", &QZLibraryEntity::categories},
                                                         {"tracks", &QZLibraryEntity::tracks}},
                                                        "id_");
    return schema;
}

const JSONKeyPathTable& QZLibraryEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("lastUpdated", "last_updated", &QZLibraryEntity::lastUpdated),
        key("categories", "categories", &QZLibraryEntity::categories),
        key("tracks", "tracks", &QZLibraryEntity::tracks),
    };
    return table;
}

}  // namespace mirevan
