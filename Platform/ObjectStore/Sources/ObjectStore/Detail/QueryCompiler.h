#pragma once

#include <ObjectStore/Predicate.h>
#include <ObjectStore/Value.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::db::detail {

class Layout;
struct Table;

struct CompiledQuery {
    std::string sql;  // selects the matching rows, in order
    std::vector<Value> bindings;
    std::vector<std::string> classes;  // the classes whose changes can change the result
};

// Turns predicates and sort key paths over one class into one SELECT of its rows. Throws Error
// (invalidQuery) for a predicate that does not parse or a key path the schema does not have.
CompiledQuery compileQuery(const Layout& layout, const Table& table, const std::vector<Predicate>& predicates,
                           const std::vector<SortDescriptor>& sort, std::optional<std::size_t> limit);

}  // namespace platform::db::detail
