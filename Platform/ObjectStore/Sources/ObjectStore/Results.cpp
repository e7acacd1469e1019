#include <ObjectStore/Results.h>

#include <ObjectStore/Detail/DatabaseImpl.h>
#include <ObjectStore/Detail/QueryCompiler.h>
#include <ObjectStore/Error.h>

namespace platform::db {

ResultsBase::ResultsBase(std::shared_ptr<DatabaseInstance> database, const ObjectSchema& schema)
    : database_(std::move(database)), schema_(&schema) {}

ResultsBase ResultsBase::withPredicate(Predicate predicate) const {
    ResultsBase results(database_, *schema_);
    results.predicates_ = predicates_;
    results.predicates_.push_back(std::move(predicate));
    results.sort_ = sort_;
    results.limit_ = limit_;
    results.compiled();  // a bad predicate fails here, where it is written
    return results;
}

ResultsBase ResultsBase::withSort(std::vector<SortDescriptor> sort) const {
    ResultsBase results(database_, *schema_);
    results.predicates_ = predicates_;
    results.sort_ = std::move(sort);
    results.limit_ = limit_;
    results.compiled();
    return results;
}

ResultsBase ResultsBase::withLimit(std::size_t limit) const {
    ResultsBase results(database_, *schema_);
    results.predicates_ = predicates_;
    results.sort_ = sort_;
    results.limit_ = limit;
    return results;
}

const detail::CompiledQuery& ResultsBase::compiled() const {
    if (!compiled_) {
        auto& impl = *database_->impl_;
        impl.checkThread();  // the plans are the thread's own
        compiled_ = std::make_shared<const detail::CompiledQuery>(
            impl.queries.compile(impl.layout, impl.layout.table(*schema_), predicates_, sort_, limit_));
    }
    return *compiled_;
}

const std::vector<std::int64_t>& ResultsBase::rowIds() const {
    auto& impl = *database_->impl_;
    impl.checkThread();
    const auto& query = compiled();
    if (evaluatedAt_ && impl.unchangedSince(evaluatedAt_, query.classes())) return rows_;
    impl.beginRead();
    rows_.clear();
    auto statement = impl.connection.prepare(query.sql());
    int index = 1;
    for (const auto& value : query.bindings) statement->bind(index++, value);
    while (statement->step()) rows_.push_back(statement->integer(0));
    evaluatedAt_ = impl.tick;
    return rows_;
}

std::size_t ResultsBase::count() const {
    return rowIds().size();
}

std::shared_ptr<Object> ResultsBase::objectAt(std::size_t index) const {
    const auto& rows = rowIds();
    if (index >= rows.size()) throw std::out_of_range("results index out of range");
    return database_->impl_->read(database_->impl_->layout.table(*schema_), rows[index]);
}

std::shared_ptr<Object> ResultsBase::firstObject() const {
    return empty() ? nullptr : objectAt(0);
}

std::shared_ptr<Object> ResultsBase::lastObject() const {
    return empty() ? nullptr : objectAt(count() - 1);
}

}  // namespace platform::db
