#pragma once

#include <UI/Collection/IndexPath.h>

#include <optional>

namespace platform::ui {

// One change of a batch update, as the layout sees it. A whole section is named by an index path
// whose item is kSectionItem. Deletes and reloads name the old place, inserts the new one, moves both.
struct UICollectionViewUpdateItem {
    enum class Action { insert, remove, reload, move, none };
    static constexpr int kSectionItem = -1;

    Action action = Action::none;
    std::optional<IndexPath> indexPathBeforeUpdate;
    std::optional<IndexPath> indexPathAfterUpdate;

    bool isSection() const {
        const auto& p = indexPathAfterUpdate ? indexPathAfterUpdate : indexPathBeforeUpdate;
        return p && p->item == kSectionItem;
    }
    friend bool operator==(const UICollectionViewUpdateItem&, const UICollectionViewUpdateItem&) = default;
};

}  // namespace platform::ui
