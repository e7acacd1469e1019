#pragma once

#include <memory>

namespace platform::ui {
class UICollectionView;
class UICollectionViewLayout;
}  // namespace platform::ui

namespace mirevan {

// The chat's message list: clear, scrolling vertically even when short, its insets left as the
// layout sets them, no selection.
std::shared_ptr<platform::ui::UICollectionView> makeChatCollectionView(
    std::shared_ptr<platform::ui::UICollectionViewLayout> layout);

}  // namespace mirevan
