#pragma once

#include <cstdint>
#include <memory>

namespace platform::db {

class DatabaseInstance;
class ObjectSchema;

// Base of every stored class. A new object is unmanaged; DatabaseInstance::add stores it and binds it to its
// row, and objects read from a database are bound the same way. Fields are plain members: change
// them and add the object again inside a write transaction to store the change.
class Object {
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;

    virtual const ObjectSchema& objectSchema() const = 0;

    bool isManaged() const { return rowId_ != 0; }
    std::int64_t rowId() const { return rowId_; }
    // The instance this object was read from or stored through; null when unmanaged.
    const std::shared_ptr<DatabaseInstance>& database() const { return database_; }
    // Whether the object was stored and its row has since been deleted (as seen by its instance).
    bool isInvalidated() const;

private:
    friend class DatabaseInstance;
    std::int64_t rowId_ = 0;
    std::shared_ptr<DatabaseInstance> database_;
};

// Gives a stored class its objectSchema() from its static schema():
//   struct Chat : db::Model<Chat> { std::string id; static const db::ObjectSchema& schema(); };
template <class Derived, class Base = Object>
class Model : public Base {
public:
    using Base::Base;
    const ObjectSchema& objectSchema() const override { return Derived::schema(); }
};

}  // namespace platform::db
