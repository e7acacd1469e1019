#pragma once

#include <functional>
#include <memory>

namespace platform::ui {
class UICollectionView;
class UICollectionViewLayout;
}  // namespace platform::ui

namespace mirevan {

class BlurredButton;

// The chat's message list: clear, scrolling vertically even when short, its insets left as the
// layout sets them, no selection.
std::shared_ptr<platform::ui::UICollectionView> makeChatCollectionView(
    std::shared_ptr<platform::ui::UICollectionViewLayout> layout);

// The round blurred button over the message list that scrolls it to the newest message; `action`
// runs on every tap. The chat lays it out: it starts with a zero frame.
std::shared_ptr<BlurredButton> makeScrollToBottomButton(std::function<void()> action);

}  // namespace mirevan
