#pragma once

#include <ObjectStore/CollectionChange.h>
#include <ObjectStore/NotificationToken.h>
#include <ObjectStore/Predicate.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {

class DatabaseInstance;
class Object;
class ObjectSchema;

namespace detail {
struct CompiledQuery;
}

// The untyped part of Results<T>: a query over one class. Its rows are evaluated when first read and
// again after each change its instance sees (a write of its own, or a refresh), never in between, so
// indices stay valid until the next notification. Objects are read when asked for; one deleted on
// another thread since the rows were evaluated reads as null.
class ResultsBase {
public:
    ResultsBase(std::shared_ptr<DatabaseInstance> database, const ObjectSchema& schema);

    std::size_t count() const;
    std::size_t size() const { return count(); }
    bool empty() const { return count() == 0; }
    std::shared_ptr<Object> objectAt(std::size_t index) const;
    std::shared_ptr<Object> firstObject() const;
    std::shared_ptr<Object> lastObject() const;
    // The rows of the results, in order.
    const std::vector<std::int64_t>& rowIds() const;

    const ObjectSchema& schema() const { return *schema_; }
    const std::shared_ptr<DatabaseInstance>& database() const { return database_; }

    // Calls `block` on the instance's thread: first with change.initial set, then after every
    // change of the results, with the indices that changed.
    NotificationToken observeChanges(
        std::function<void(const ResultsBase&, const CollectionChange&)> block) const;

protected:
    ResultsBase withPredicate(Predicate predicate) const;
    ResultsBase withSort(std::vector<SortDescriptor> sort) const;
    ResultsBase withLimit(std::size_t limit) const;

    // The query as it runs (for the store itself).
    const detail::CompiledQuery& compiled() const;

private:
    friend class DatabaseInstance;

    std::shared_ptr<DatabaseInstance> database_;
    const ObjectSchema* schema_;
    std::vector<Predicate> predicates_;
    std::vector<SortDescriptor> sort_;
    std::optional<std::size_t> limit_;
    mutable std::shared_ptr<const detail::CompiledQuery> compiled_;
    mutable std::vector<std::int64_t> rows_;
    mutable std::uint64_t evaluatedAt_ = 0;  // the instance's tick the rows were read at; 0 for never
};

template <class T>
class Results : public ResultsBase {
public:
    explicit Results(ResultsBase base) : ResultsBase(std::move(base)) {}

    Results where(Predicate predicate) const { return Results(withPredicate(std::move(predicate))); }
    template <class... Args>
    Results where(std::string format, Args&&... args) const {
        return where(Predicate(std::move(format), std::forward<Args>(args)...));
    }
    Results sorted(std::vector<SortDescriptor> sort) const { return Results(withSort(std::move(sort))); }
    Results sorted(std::string keyPath, bool ascending = true) const {
        return sorted({SortDescriptor{std::move(keyPath), ascending}});
    }
    Results limit(std::size_t count) const { return Results(withLimit(count)); }

    std::shared_ptr<T> operator[](std::size_t index) const {
        return std::static_pointer_cast<T>(objectAt(index));
    }
    std::shared_ptr<T> first() const { return std::static_pointer_cast<T>(firstObject()); }
    std::shared_ptr<T> last() const { return std::static_pointer_cast<T>(lastObject()); }
    // The objects that still exist, in order.
    std::vector<std::shared_ptr<T>> toVector() const {
        std::vector<std::shared_ptr<T>> result;
        const auto n = count();
        result.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            if (auto object = (*this)[i]) result.push_back(std::move(object));
        return result;
    }

    class Iterator {
    public:
        using value_type = std::shared_ptr<T>;
        using difference_type = std::ptrdiff_t;
        Iterator(const Results* results, std::size_t index) : results_(results), index_(index) {}
        std::shared_ptr<T> operator*() const { return (*results_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const Results* results_;
        std::size_t index_;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, count()); }

    NotificationToken observe(std::function<void(const Results&, const CollectionChange&)> block) const {
        return observeChanges(
            [block = std::move(block)](const ResultsBase& results, const CollectionChange& change) {
                block(Results(results), change);
            });
    }
};

}  // namespace platform::db
