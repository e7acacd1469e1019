#include <Mirevan/Model/Entities/MemoryUnstructuredFactEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& MemoryUnstructuredFactEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<MemoryUnstructuredFactEntity>(
        "MemoryUnstructuredFactEntity",
        {{"id", &MemoryUnstructuredFactEntity::id},
         {"subject", &MemoryUnstructuredFactEntity::subject},
         {"text", &MemoryUnstructuredFactEntity::text},
         {"creationDate", &MemoryUnstructuredFactEntity::creationDate},
         {"isRead", &MemoryUnstructuredFactEntity::isRead},
         {"isUserEdited", &MemoryUnstructuredFactEntity::isUserEdited}},
        "id");
    return schema;
}

}  // namespace mirevan
