#pragma once

#include <Core/Date.h>
#include <Core/JSONValue.h>
#include <ObjectStore/ColumnTraits.h>
#include <ObjectStore/Object.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {
// Dates are stored as seconds since 1970.
template <>
struct ColumnTraits<platform::Date> {
    static constexpr PropertyType type = PropertyType::real;
    static constexpr bool optional = false;
    static Value toValue(platform::Date date) { return date.timeIntervalSince1970(); }
    static platform::Date fromValue(Value&& value) { return platform::Date(value.number()); }
};
}  // namespace platform::db

namespace mirevan {

class QZBaseEntity;

// One row of an entity's JSON key-path table: the property, its dotted JSON key path, and how the
// value at that path is read into the entity and written back.
struct JSONKeyMapping {
    std::string property;
    std::string keyPath;
    // Sets the property from the JSON value found at the key path (never called for absent or null
    // values). Throws QZMappingError when the value does not fit the property.
    std::function<void(QZBaseEntity&, const platform::JSONValue&)> read;
    // The property's JSON value; null when the property is absent.
    std::function<platform::JSONValue(const QZBaseEntity&)> write;
};
using JSONKeyPathTable = std::vector<JSONKeyMapping>;

// Base of every stored entity: the JSON key-path table (empty here; each class lists its own) and
// the merge and detached copy the services rely on.
class QZBaseEntity : public platform::db::Object {
public:
    virtual const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const;

    // The non-empty property values by property name; linked entities as nested dictionaries,
    // lists as arrays.
    platform::JSONValue recursiveNonNullDictionaryValue() const;

    // Merges one property from `model`: an empty value changes nothing, the primary key is set only
    // when not yet set, a linked entity is merged key by key into the one already linked, and any
    // other value replaces the current one.
    void mergeValueForKey(std::string_view key, const QZBaseEntity& model);
    void mergeValuesForKeysFromModel(const QZBaseEntity& model);

    // A detached copy, not bound to any database, with everything it links to.
    std::shared_ptr<QZBaseEntity> safeCopy() const;
    template <class T>
    std::shared_ptr<T> safeCopyAs() const {
        return std::static_pointer_cast<T>(safeCopy());
    }

    // An unstored entity of T from a JSON object; throws QZMappingError when the JSON does not map.
    template <class T>
    static std::shared_ptr<T> entityFromJSONDictionary(const platform::JSONValue& json) {
        auto entity = std::make_shared<T>();
        entity->fillFromJSON(json);
        return entity;
    }

    // Sets every property of the key-path table from `json`; throws QZMappingError.
    void fillFromJSON(const platform::JSONValue& json);
    // The entity's JSON object under its key paths, without absent values.
    platform::JSONValue toJSON() const;
};

}  // namespace mirevan
