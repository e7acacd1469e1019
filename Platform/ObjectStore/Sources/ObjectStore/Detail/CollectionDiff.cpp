#include <ObjectStore/Detail/CollectionDiff.h>

#include <algorithm>
#include <unordered_map>

namespace platform::db::detail {

CollectionChange diffRows(const std::vector<std::int64_t>& before, const std::vector<std::int64_t>& after,
                          const std::unordered_set<std::int64_t>* changedRows) {
    CollectionChange change;
    std::unordered_map<std::int64_t, std::size_t> oldIndex;
    oldIndex.reserve(before.size());
    for (std::size_t i = 0; i < before.size(); ++i) oldIndex.emplace(before[i], i);

    // Rows in both, in the new order, with their old index.
    struct Kept {
        std::size_t oldIndex, newIndex;
    };
    std::vector<Kept> kept;
    std::vector<bool> survives(before.size(), false);
    for (std::size_t j = 0; j < after.size(); ++j) {
        const auto it = oldIndex.find(after[j]);
        if (it == oldIndex.end()) {
            change.insertions.push_back(j);
        } else {
            kept.push_back({it->second, j});
            survives[it->second] = true;
        }
    }

    // The longest run of kept rows whose old indices increase stays in place; the rest moved.
    std::vector<std::size_t> tails;  // indices into kept
    std::vector<std::ptrdiff_t> previous(kept.size(), -1);
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const auto position =
            std::lower_bound(tails.begin(), tails.end(), kept[k].oldIndex,
                             [&](std::size_t t, std::size_t value) { return kept[t].oldIndex < value; });
        if (position != tails.begin()) previous[k] = static_cast<std::ptrdiff_t>(*(position - 1));
        if (position == tails.end())
            tails.push_back(k);
        else
            *position = k;
    }
    std::vector<bool> inPlace(kept.size(), false);
    for (auto k = tails.empty() ? -1 : static_cast<std::ptrdiff_t>(tails.back()); k >= 0; k = previous[k])
        inPlace[static_cast<std::size_t>(k)] = true;

    for (std::size_t i = 0; i < before.size(); ++i)
        if (!survives[i]) change.deletions.push_back(i);
    for (std::size_t k = 0; k < kept.size(); ++k) {
        if (!inPlace[k]) {
            change.deletions.push_back(kept[k].oldIndex);
            change.insertions.push_back(kept[k].newIndex);
        } else if (changedRows && changedRows->count(after[kept[k].newIndex])) {
            change.modifications.push_back(kept[k].oldIndex);
            change.modificationsNew.push_back(kept[k].newIndex);
        }
    }
    std::sort(change.deletions.begin(), change.deletions.end());
    std::sort(change.insertions.begin(), change.insertions.end());
    std::sort(change.modifications.begin(), change.modifications.end());
    std::sort(change.modificationsNew.begin(), change.modificationsNew.end());
    return change;
}

}  // namespace platform::db::detail
