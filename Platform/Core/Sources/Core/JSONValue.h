#pragma once

#include <nlohmann/json_fwd.hpp>

namespace platform {

// The JSON value type: a tree of objects, arrays, strings, numbers, booleans and null.
// Include <nlohmann/json.hpp> where the tree itself is built or walked.
using JSONValue = nlohmann::json;

}  // namespace platform
