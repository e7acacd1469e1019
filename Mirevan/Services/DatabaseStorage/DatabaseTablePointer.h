#pragma once

#include <ObjectStore/ObjectSchema.h>

namespace mirevan::Database {

// The handle of one entity table.
struct TablePointer {
    const platform::db::ObjectSchema* schema = nullptr;

    template <class Entity>
    static TablePointer of() {
        return {&Entity::schema()};
    }
};

}  // namespace mirevan::Database
