#pragma once

#include <optional>

namespace mirevan::Database {

// Maps a stored entity to a model value. An absent result leaves the entity out of what the
// observer reads.
template <class Entity, class Model>
class EntityMapper {
public:
    using EntityType = Entity;
    using ModelType = Model;

    virtual ~EntityMapper() = default;
    virtual std::optional<Model> map(const Entity& entity) const = 0;
};

}  // namespace mirevan::Database
