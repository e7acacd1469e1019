#include <Mirevan/Model/Entities/QZStringEntity.h>

namespace mirevan {

std::shared_ptr<QZStringEntity> QZStringEntity::withValue(std::string value) {
    auto entity = std::make_shared<QZStringEntity>();
    entity->value = std::move(value);
    return entity;
}

const platform::db::ObjectSchema& QZStringEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::embedded<QZStringEntity>(
        "QZStringEntity", {{"value", &QZStringEntity::value}});
    return schema;
}

std::vector<std::string> qz_stringsArray(const platform::db::DatabaseList<QZStringEntity>& list) {
    std::vector<std::string> strings;
    for (const auto& element : list)
        if (element) strings.push_back(element->value);
    return strings;
}

}  // namespace mirevan
