#include <ObjectStore/Predicate.h>

namespace platform::db {

Predicate Predicate::all(const std::vector<Predicate>& predicates) {
    std::string format;
    std::vector<Value> arguments;
    for (const auto& predicate : predicates) {
        if (predicate.isEmpty()) continue;
        if (!format.empty()) format += " AND ";
        format += "(" + predicate.format() + ")";
        arguments.insert(arguments.end(), predicate.arguments().begin(), predicate.arguments().end());
    }
    return Predicate(std::move(format), std::move(arguments));
}

}  // namespace platform::db
