#include <Mirevan/Model/Entities/SavedMessagesContentEntryEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

using MessagesEntry = SavedMessagesContentEntryEntity;

const platform::db::ObjectSchema& MessagesEntry::schema() {
    static const auto schema = platform::db::ObjectSchema::embedded<MessagesEntry>(
        "SavedMessagesContentEntryEntity", {{"rawType", &MessagesEntry::rawType},
                                            {"text", &MessagesEntry::text},
                                            {"timestamp", &MessagesEntry::timestamp}});
    return schema;
}

const JSONKeyPathTable& MessagesEntry::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("rawType", "type", &MessagesEntry::rawType),
        key("text", "text", &MessagesEntry::text),
        key("timestamp", "timestamp", &MessagesEntry::timestamp),
    };
    return table;
}

}  // namespace mirevan
