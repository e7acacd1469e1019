#pragma once

#include <cstddef>
#include <vector>

namespace platform::db {

// What changed in observed results between two deliveries. Indices are ascending; deletions and
// modifications count in the old results, insertions and modificationsNew in the new ones (apply
// deletions, then insertions; reload modifications). An object that moved is deleted and inserted.
struct CollectionChange {
    bool initial = false;  // the first delivery, with the results as they are
    std::vector<std::size_t> deletions;
    std::vector<std::size_t> insertions;
    std::vector<std::size_t> modifications;
    std::vector<std::size_t> modificationsNew;

    bool isEmpty() const { return deletions.empty() && insertions.empty() && modifications.empty(); }
};

}  // namespace platform::db
