#include <Mirevan/Model/Entities/QZImageUploadDescriptorEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& QZImageUploadDescriptorEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<QZImageUploadDescriptorEntity>(
        "QZImageUploadDescriptorEntity",
        {{"localIdentifier", &QZImageUploadDescriptorEntity::localIdentifier},
         {"uploadedURL", &QZImageUploadDescriptorEntity::uploadedURL},
         {"uploadingStage", &QZImageUploadDescriptorEntity::uploadingStage}},
        "localIdentifier");
    return schema;
}

const JSONKeyPathTable& QZImageUploadDescriptorEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {

    };
    return table;
}

}  // namespace mirevan
