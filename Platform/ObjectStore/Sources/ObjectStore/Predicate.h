#pragma once

#include <ObjectStore/Value.h>

#include <string>
#include <utility>
#include <vector>

namespace platform::db {

// A filter in the format language: key paths through links ("parentChat.id"), "%K" for a key path
// argument and "%@" for a value argument; = == != <> < <= > >=, IN, BEGINSWITH, ENDSWITH, CONTAINS
// (with [c] for case-insensitive ASCII), AND/&&, OR/||, NOT/!, parentheses, literals ('text', 12,
// 1.5, true, false, nil). Checked against the class's schema when a query uses it.
//   db::Predicate("parentChat.id = %@ AND status IN %@", chatId, std::vector<int>{1, 4})
class Predicate {
public:
    Predicate() = default;  // matches everything
    template <class... Args>
    explicit Predicate(std::string format, Args&&... args) : format_(std::move(format)) {
        arguments_.reserve(sizeof...(Args));
        (arguments_.emplace_back(std::forward<Args>(args)), ...);
    }
    Predicate(std::string format, std::vector<Value> arguments)
        : format_(std::move(format)), arguments_(std::move(arguments)) {}

    const std::string& format() const { return format_; }
    const std::vector<Value>& arguments() const { return arguments_; }
    bool isEmpty() const { return format_.empty(); }

    // The predicates joined with AND; an empty list matches everything.
    static Predicate all(const std::vector<Predicate>& predicates);

private:
    std::string format_;
    std::vector<Value> arguments_;
};

struct SortDescriptor {
    std::string keyPath;
    bool ascending = true;
};

}  // namespace platform::db
