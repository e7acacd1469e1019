#pragma once

#include <UI/Collection/IndexPath.h>

#include <Graphics/Point.h>
#include <Graphics/Size.h>

#include <map>
#include <string>
#include <vector>

namespace platform::ui {

// What an invalidation throws away. An empty context only asks the layout to prepare again; layouts
// read the fields to redo only part of their work.
struct UICollectionViewLayoutInvalidationContext {
    // Everything, the item counts included (reloadData, a new layout).
    bool invalidateEverything = false;
    // The number of sections or items changed (batch updates).
    bool invalidateDataSourceCounts = false;
    std::vector<IndexPath> invalidatedItemIndexPaths;
    std::map<std::string, std::vector<IndexPath>> invalidatedSupplementaryIndexPaths;
    // Applied to the collection view after the invalidation.
    gfx::Point contentOffsetAdjustment;
    gfx::Size contentSizeAdjustment;

    void invalidateItems(std::vector<IndexPath> paths) {
        invalidatedItemIndexPaths.insert(invalidatedItemIndexPaths.end(), paths.begin(), paths.end());
    }
    void invalidateSupplementaryElements(const std::string& kind, std::vector<IndexPath> paths) {
        auto& list = invalidatedSupplementaryIndexPaths[kind];
        list.insert(list.end(), paths.begin(), paths.end());
    }
};

}  // namespace platform::ui
