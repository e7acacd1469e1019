#include <Mirevan/Model/Entities/QZBadgeEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& QZBadgeEntity::schema() {
    static const auto schema =
        platform::db::ObjectSchema::of<QZBadgeEntity>("QZBadgeEntity",
                                                      {{"id", &QZBadgeEntity::id},
                                                       {"title", &QZBadgeEntity::title},
                                                       {"imageURL", &QZBadgeEntity::imageURL}},
                                                      "id");
    return schema;
}

const JSONKeyPathTable& QZBadgeEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {key("id", "id", &QZBadgeEntity::id),
                                           key("title", "title", &QZBadgeEntity::title),
                                           key("imageURL", "image_url", &QZBadgeEntity::imageURL)};
    return table;
}

}  // namespace mirevan
