#include <UI/Kit/UIRefreshControl.h>

#include <UI/Kit/UIScrollView.h>

#include <algorithm>

namespace platform::ui {

UIRefreshControl::UIRefreshControl() : UIControl(gfx::Rect{}) {}

void UIRefreshControl::didMoveToSuperview() {
    UIControl::didMoveToSuperview();
    if (auto* scrollView = dynamic_cast<UIScrollView*>(superview()))
        scrollView->setRefreshControl(std::static_pointer_cast<UIRefreshControl>(shared_from_this()));
}

void UIRefreshControl::scrollViewDidScroll(UIScrollView& scrollView) {
    const double pulled = -(scrollView.contentOffset().y + scrollView.adjustedContentInset().top);
    setFrame({0, -std::max(pulled, 0.0), scrollView.bounds().width(), std::max(pulled, 0.0)});
    if (!scrollView.isDragging() || refreshing_ || firedThisDrag_ || pulled < kTriggerDistance) return;
    firedThisDrag_ = true;
    refreshing_ = true;
    sendActions(UIControlEvents::valueChanged);
}

void UIRefreshControl::scrollViewDidEndDragging(UIScrollView&) {
    firedThisDrag_ = false;
}

}  // namespace platform::ui
