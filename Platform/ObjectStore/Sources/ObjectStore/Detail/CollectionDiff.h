#pragma once

#include <ObjectStore/CollectionChange.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace platform::db::detail {

// The change from `before` to `after` (rows, each once). Rows kept in the longest common order are
// modified when `changedRows` holds them; rows out of that order count as deleted and inserted.
CollectionChange diffRows(const std::vector<std::int64_t>& before, const std::vector<std::int64_t>& after,
                          const std::unordered_set<std::int64_t>* changedRows);

}  // namespace platform::db::detail
