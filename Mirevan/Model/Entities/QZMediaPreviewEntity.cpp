#include <Mirevan/Model/Entities/QZMediaPreviewEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& QZMediaPreviewEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<QZMediaPreviewEntity>(
        "QZMediaPreviewEntity",
        {{"mediaType", &QZMediaPreviewEntity::mediaType},
         {"mediaURL", &QZMediaPreviewEntity::mediaURL},
         {"title", &QZMediaPreviewEntity::title},
         {"previewDescription", &QZMediaPreviewEntity::previewDescription},
         {"previewImageURL", &QZMediaPreviewEntity::previewImageURL},
         {"siteName", &QZMediaPreviewEntity::siteName}},
        "mediaURL");
    return schema;
}

const JSONKeyPathTable& QZMediaPreviewEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        named("mediaType", "type", &QZMediaPreviewEntity::mediaType, QZStringToMediaTypeTransformerName),
        key("mediaURL", "content.url", &QZMediaPreviewEntity::mediaURL),
        key("title", "content.title", &QZMediaPreviewEntity::title),
        key("previewDescription", "content.description", &QZMediaPreviewEntity::previewDescription),
        key("previewImageURL", "content.preview_image", &QZMediaPreviewEntity::previewImageURL),
        key("siteName", "content.site_name", &QZMediaPreviewEntity::siteName),
    };
    return table;
}

}  // namespace mirevan
