#pragma once

#include <cstddef>
#include <variant>
#include <vector>

namespace mirevan::Database {

// The contents of an observed collection of the entity store: once when observation starts, then
// after every change with the positions that changed.
template <class Item>
struct CollectionInitial {
    std::vector<Item> items;
};

template <class Item>
struct CollectionUpdate {
    std::vector<Item> items;
    std::vector<std::size_t> deletions;
    std::vector<std::size_t> insertions;
    std::vector<std::size_t> modifications;
};

template <class Item>
using CollectionEvent = std::variant<CollectionInitial<Item>, CollectionUpdate<Item>>;

// The same, with the items mapped to model values.
template <class Model>
using ReactiveCollectionEvent = CollectionEvent<Model>;

// The items of either case.
template <class Item>
const std::vector<Item>& items(const CollectionEvent<Item>& event) {
    return std::visit([](const auto& e) -> const std::vector<Item>& { return e.items; }, event);
}

}  // namespace mirevan::Database
