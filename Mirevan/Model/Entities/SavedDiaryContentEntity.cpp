#include <Mirevan/Model/Entities/SavedDiaryContentEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& SavedDiaryContentEntity::schema() {
    static const auto schema = [] {
        auto all = properties();
        all.push_back({"entries", &SavedDiaryContentEntity::entries});
        return platform::db::ObjectSchema::of<SavedDiaryContentEntity>("SavedDiaryContentEntity",
                                                                       std::move(all), "id");
    }();
    return schema;
}

const JSONKeyPathTable& SavedDiaryContentEntity::JSONKeyPathsByPropertyKey() const {
    static const JSONKeyPathTable table =
        mapping::extend(SavedChatItemContentBaseEntity::JSONKeyPathsByPropertyKey(),
                        {mapping::key("entries", "entries", &SavedDiaryContentEntity::entries)});
    return table;
}

}  // namespace mirevan
