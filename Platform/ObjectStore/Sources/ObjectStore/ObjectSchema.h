#pragma once

#include <ObjectStore/Property.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

// The stored form of one class, declared once as a static table:
//   const db::ObjectSchema& Chat::schema() {
//       static const auto schema = db::ObjectSchema::of<Chat>("Chat", {
//           {"id", &Chat::id},
//           {"unreadCount", &Chat::unreadCount},
//       }, "id");
//       return schema;
//   }
class ObjectSchema {
public:
    // A class whose objects are stored on their own; `primaryKey` names the primary-key property
    // (a string or integer), or is empty for none.
    template <class T>
    static ObjectSchema of(std::string className, std::vector<Property> properties,
                           std::string primaryKey = {}) {
        return ObjectSchema(
            std::move(className), [] { return std::make_shared<T>(); }, std::move(properties),
            std::move(primaryKey), false);
    }
    // An embedded class: its objects belong to the one object that links to them, are stored and
    // deleted with it, and never on their own.
    template <class T>
    static ObjectSchema embedded(std::string className, std::vector<Property> properties) {
        return ObjectSchema(
            std::move(className), [] { return std::make_shared<T>(); }, std::move(properties), {}, true);
    }

    ObjectSchema(std::string className, std::function<std::shared_ptr<Object>()> make,
                 std::vector<Property> properties, std::string primaryKey, bool embedded);
    ObjectSchema(const ObjectSchema&) = delete;
    ObjectSchema(ObjectSchema&&) = default;

    const std::string& className() const { return className_; }
    const std::vector<Property>& properties() const { return properties_; }
    // Adds an index over the named properties, in order, for queries that filter and sort by them
    // (a chat's messages by date). Indices are no part of the stored schema: a file made without one
    // gets it when next opened.
    ObjectSchema&& indexed(std::vector<std::string> properties) &&;
    const std::vector<std::vector<std::string>>& indexes() const { return indexes_; }
    const Property* property(std::string_view name) const;
    const Property* primaryKey() const { return primaryKey_ < 0 ? nullptr : &properties_[primaryKey_]; }
    bool isEmbedded() const { return embedded_; }
    std::shared_ptr<Object> makeObject() const { return make_(); }

private:
    std::string className_;
    std::function<std::shared_ptr<Object>()> make_;
    std::vector<Property> properties_;
    std::vector<std::vector<std::string>> indexes_;
    int primaryKey_ = -1;
    bool embedded_ = false;
};

}  // namespace platform::db
