#pragma once

#include <ObjectStore/Predicate.h>
#include <ObjectStore/Value.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::db::detail {

class Layout;
struct Table;

// A query turned into SQL, without its argument values: the same for every query of the same shape
// (predicate formats, key paths, sort, limit, list lengths and nulls among the arguments).
struct QueryPlan {
    std::string sql;                   // selects the matching rows, in order
    std::vector<std::string> classes;  // the classes whose changes can change the result
    // Where each placeholder's value comes from: a literal of the format, or an argument of a
    // predicate (or one element of a list argument).
    struct Binding {
        std::size_t predicate = 0;
        std::optional<std::size_t> argument;
        std::optional<std::size_t> element;
        Value literal;
    };
    std::vector<Binding> bindings;

    // For following the results through changes: the same query with the sort keys after each row,
    // and the rows of a set (a JSON array bound after the query's own values) that match, with theirs.
    std::string keyedSql;
    std::string changedSql;
    std::vector<bool> ascending;  // per sort key
    std::optional<std::size_t> limit;
};

struct CompiledQuery {
    std::shared_ptr<const QueryPlan> plan;
    std::vector<Value> bindings;

    const std::string& sql() const { return plan->sql; }
    const std::vector<std::string>& classes() const { return plan->classes; }
};

// Turns predicates and sort key paths over one class into one SELECT of its rows. Throws Error
// (invalidQuery) for a predicate that does not parse or a key path the schema does not have.
CompiledQuery compileQuery(const Layout& layout, const Table& table, const std::vector<Predicate>& predicates,
                           const std::vector<SortDescriptor>& sort, std::optional<std::size_t> limit);

// Plans by query shape, so a query written again with other values (the same lookup for every
// message of an import) is parsed once. Used on one thread.
class QueryCache {
public:
    CompiledQuery compile(const Layout& layout, const Table& table, const std::vector<Predicate>& predicates,
                          const std::vector<SortDescriptor>& sort, std::optional<std::size_t> limit);

private:
    std::unordered_map<std::string, std::shared_ptr<const QueryPlan>> plans_;
};

}  // namespace platform::db::detail
