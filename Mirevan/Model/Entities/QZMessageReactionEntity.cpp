#include <Mirevan/Model/Entities/QZMessageReactionEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>

namespace mirevan {
namespace {

// "reaction": the wire name of the reaction ("Love"), as the reaction events carry it; a name the app
// does not know is no reaction.
JSONKeyMapping reactionName() {
    return {"reaction", "reaction",
            [](QZBaseEntity& entity, const mapping::json& value) {
                if (!value.is_string()) mapping::mismatch("a reaction name", value);
                static_cast<QZMessageReactionEntity&>(entity).reaction =
                    QZMessageActions::fromName(value.get<std::string>());
            },
            [](const QZBaseEntity& entity) {
                const auto name =
                    QZMessageActions::name(static_cast<const QZMessageReactionEntity&>(entity).reaction);
                return name ? mapping::json(*name) : mapping::json();
            }};
}

}  // namespace

const platform::db::ObjectSchema& QZMessageReactionEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<QZMessageReactionEntity>(
        "QZMessageReactionEntity",
        {{"messageId", &QZMessageReactionEntity::messageId},
         {"reaction", &QZMessageReactionEntity::reaction}},
        "messageId");
    return schema;
}

const JSONKeyPathTable& QZMessageReactionEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("messageId", "message_id", &QZMessageReactionEntity::messageId),
        reactionName(),
    };
    return table;
}

}  // namespace mirevan
