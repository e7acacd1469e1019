#include <ObjectStore/ObjectSchema.h>

#include <ObjectStore/Error.h>

namespace platform::db {

ObjectSchema::ObjectSchema(std::string className, std::function<std::shared_ptr<Object>()> make,
                           std::vector<Property> properties, std::string primaryKeyName, bool embedded)
    : className_(std::move(className)),
      make_(std::move(make)),
      properties_(std::move(properties)),
      embedded_(embedded) {
    for (std::size_t i = 0; i < properties_.size(); ++i) {
        const auto& property = properties_[i];
        if (property.name().empty() || property.name().find('.') != std::string::npos)
            throw Error(ErrorCode::invalidQuery,
                        className_ + ": invalid property name '" + property.name() + "'");
        for (std::size_t j = 0; j < i; ++j)
            if (properties_[j].name() == property.name())
                throw Error(ErrorCode::invalidQuery,
                            className_ + ": property '" + property.name() + "' declared twice");
        if (property.name() == primaryKeyName) primaryKey_ = static_cast<int>(i);
    }
    if (!primaryKeyName.empty()) {
        const auto* key = primaryKey();
        if (!key || (key->type() != PropertyType::string && key->type() != PropertyType::integer))
            throw Error(ErrorCode::invalidQuery, className_ + ": primary key '" + primaryKeyName +
                                                     "' must be a string or integer property");
        if (embedded_)
            throw Error(ErrorCode::invalidQuery, className_ + ": an embedded class has no primary key");
    }
}

ObjectSchema&& ObjectSchema::indexed(std::vector<std::string> properties) && {
    if (properties.empty()) throw Error(ErrorCode::invalidQuery, className_ + ": an index needs a property");
    for (const auto& name : properties) {
        const auto* found = property(name);
        if (!found || found->isList())
            throw Error(ErrorCode::invalidQuery, className_ + ": cannot index '" + name + "'");
    }
    indexes_.push_back(std::move(properties));
    return std::move(*this);
}

const Property* ObjectSchema::property(std::string_view name) const {
    for (const auto& property : properties_)
        if (property.name() == name) return &property;
    return nullptr;
}

}  // namespace platform::db
