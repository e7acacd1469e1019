#pragma once

#include <functional>

// Cases for tools/check-type-names: each name here is defined again in Foundation/Two.
namespace app {

struct Base {};

// Clashes: defined again there (final, with a base).
struct Twice {
    int value = 0;
};

// A declaration only; the definition there is the one.
class Declared;

namespace {
// File-local: the named one there is a different type.
struct Hidden {};
}  // namespace

// Named by its outer class; a namespace-level one of the same name there is a different type.
struct Outer {
    struct Inner {};
};

// Braces in texts and comments do not open scopes: "{" '{' /* { */
inline const char* const kBrace = "{";

}  // namespace app

// Clashes: a scoped enumeration at the global scope.
enum class Mode : int { on, off };

// Specialisations name no new type.
template <>
struct std::hash<app::Twice> {
    std::size_t operator()(const app::Twice& twice) const { return std::size_t(twice.value); }
};

inline int localTypes() {
    // Local to the function; the one there is local to its own.
    struct Local {
        int value = 1;
    };
    return Local{}.value;
}
