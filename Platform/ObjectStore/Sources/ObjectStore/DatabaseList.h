#pragma once

#include <ObjectStore/Object.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::db {

class Property;

// The untyped part of DatabaseList<T>. A list read from the database reads its elements on first use.
class ListBase {
public:
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    void clear();
    void removeAt(std::size_t index);

protected:
    std::vector<std::shared_ptr<Object>>& elements() const;

private:
    friend class DatabaseInstance;
    mutable std::vector<std::shared_ptr<Object>> elements_;
    mutable bool pending_ = false;  // elements not read yet
    mutable std::int64_t ownerRow_ = 0;
    mutable const Property* property_ = nullptr;
    mutable std::shared_ptr<DatabaseInstance> source_;
};

// An ordered to-many list of stored objects (or, for an embedded class, of objects it owns).
template <class T>
class DatabaseList : public ListBase {
public:
    using Target = T;

    class Iterator {
    public:
        using Base = std::vector<std::shared_ptr<Object>>::const_iterator;
        using value_type = std::shared_ptr<T>;
        using difference_type = std::ptrdiff_t;
        explicit Iterator(Base base) : base_(base) {}
        std::shared_ptr<T> operator*() const { return std::static_pointer_cast<T>(*base_); }
        Iterator& operator++() {
            ++base_;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        Base base_;
    };

    DatabaseList() = default;
    DatabaseList(std::initializer_list<std::shared_ptr<T>> values) {
        for (const auto& value : values) append(value);
    }

    std::shared_ptr<T> operator[](std::size_t index) const {
        return std::static_pointer_cast<T>(elements().at(index));
    }
    void append(std::shared_ptr<T> value) { elements().push_back(std::move(value)); }
    void insert(std::size_t index, std::shared_ptr<T> value) {
        auto& all = elements();
        all.insert(all.begin() + static_cast<std::ptrdiff_t>(std::min(index, all.size())), std::move(value));
    }
    std::vector<std::shared_ptr<T>> toVector() const {
        std::vector<std::shared_ptr<T>> result;
        result.reserve(size());
        for (const auto& element : elements()) result.push_back(std::static_pointer_cast<T>(element));
        return result;
    }
    Iterator begin() const { return Iterator(elements().cbegin()); }
    Iterator end() const { return Iterator(elements().cend()); }
};

}  // namespace platform::db
