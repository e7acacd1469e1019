#pragma once

#include <ObjectStore/Object.h>

#include <cstdint>
#include <memory>

namespace platform::db {

// The untyped part of Link<T>. A link read from the database holds only the target's row and reads
// the target on first use, so reading an object costs one row whatever it links to.
class LinkBase {
public:
    // Whether the link is empty, without reading the target.
    bool isNull() const { return !value_ && rowId_ == 0; }

protected:
    std::shared_ptr<Object> resolve(const ObjectSchema& target) const;
    void assign(std::shared_ptr<Object> value);

private:
    friend class DatabaseInstance;
    mutable std::shared_ptr<Object> value_;
    mutable std::int64_t rowId_ = 0;                    // the target's row while it is not read yet
    mutable std::shared_ptr<DatabaseInstance> source_;  // where to read it from
};

// A to-one link to a stored object (or, for an embedded class, the object it owns).
template <class T>
class Link : public LinkBase {
public:
    using Target = T;

    Link() = default;
    Link(std::nullptr_t) {}
    Link(std::shared_ptr<T> value) { assign(std::move(value)); }
    Link& operator=(std::shared_ptr<T> value) {
        assign(std::move(value));
        return *this;
    }
    Link& operator=(std::nullptr_t) {
        assign(nullptr);
        return *this;
    }

    // The target, read from the database on first use; null when empty or deleted since.
    std::shared_ptr<T> get() const { return std::static_pointer_cast<T>(resolve(T::schema())); }
    // The target, kept alive until the end of the expression that uses it, even if that expression
    // empties or reassigns this link.
    std::shared_ptr<T> operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
};

}  // namespace platform::db
