#include <Mirevan/Model/Entities/QZMessageContentEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& QZMessageContentEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::embedded<QZMessageContentEntity>(
        "QZMessageContentEntity", {{"type", &QZMessageContentEntity::type},
                                   {"text", &QZMessageContentEntity::text},
                                   {"duration", &QZMessageContentEntity::duration},
                                   {"images", &QZMessageContentEntity::images},
                                   {"voiceMessageLink", &QZMessageContentEntity::voiceMessageLink},
                                   {"recordLink", &QZMessageContentEntity::recordLink}});
    return schema;
}

const JSONKeyPathTable& QZMessageContentEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        named("type", "type", &QZMessageContentEntity::type, QZStringToContentTypeTransformerName),
        key("text", "text", &QZMessageContentEntity::text),
        key("duration", "duration", &QZMessageContentEntity::duration),
        key("images", "images", &QZMessageContentEntity::images),
        key("voiceMessageLink", "voice_message_url", &QZMessageContentEntity::voiceMessageLink),
        key("recordLink", "record_url", &QZMessageContentEntity::recordLink),
    };
    return table;
}

}  // namespace mirevan
