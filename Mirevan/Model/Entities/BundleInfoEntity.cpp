#include <Mirevan/Model/Entities/BundleInfoEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& BundleInfoEntity::schema() {
    static const auto schema =
        platform::db::ObjectSchema::of<BundleInfoEntity>("BundleInfoEntity",
                                                         {{"id", &BundleInfoEntity::id},
                                                          {"url", &BundleInfoEntity::url},
                                                          {"hashStr", &BundleInfoEntity::hashStr}},
                                                         "id");
    return schema;
}

const JSONKeyPathTable& BundleInfoEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("id", "id", &BundleInfoEntity::id),
        key("url", "bundle_url", &BundleInfoEntity::url),
        key("hashStr", "bundle_hash", &BundleInfoEntity::hashStr),
    };
    return table;
}

}  // namespace mirevan
