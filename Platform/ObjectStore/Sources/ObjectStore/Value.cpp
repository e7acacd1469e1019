#include <ObjectStore/Value.h>

#include <ObjectStore/Object.h>

namespace platform::db {

Value::Value(const Object& object) : storage_(object.isManaged() ? object.rowId() : std::int64_t{-1}) {}

Value::Value(const std::shared_ptr<Object>& object) {
    if (object) *this = Value(*object);
}

double Value::number() const {
    if (const auto* i = integer()) return static_cast<double>(*i);
    if (const auto* r = real()) return *r;
    return 0;
}

std::string Value::takeString() {
    if (auto* s = std::get_if<std::string>(&storage_)) return std::move(*s);
    return {};
}

Bytes Value::takeBytes() {
    if (auto* b = std::get_if<Bytes>(&storage_)) return std::move(*b);
    if (auto* s = std::get_if<std::string>(&storage_)) return Bytes(s->begin(), s->end());
    return {};
}

}  // namespace platform::db
