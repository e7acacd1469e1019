#pragma once

#include <UI/Kit/UIControls.h>

namespace platform::ui {

class UIScrollView;

// Pull to refresh: added to a scroll view as a subview, it starts refreshing and sends
// `valueChanged` when a drag pulls the content down past `kTriggerDistance` from its resting top.
// One pull starts one refresh; it lasts until its owner calls endRefreshing().
class UIRefreshControl : public UIControl {
public:
    static constexpr double kTriggerDistance = 60;

    UIRefreshControl();

    bool isRefreshing() const { return refreshing_; }
    // Shows it refreshing without sending anything (as a refresh the owner started).
    void beginRefreshing() { refreshing_ = true; }
    void endRefreshing() { refreshing_ = false; }

    void didMoveToSuperview() override;
    // Told by its scroll view.
    void scrollViewDidScroll(UIScrollView& scrollView);
    void scrollViewDidEndDragging(UIScrollView& scrollView);

private:
    bool refreshing_ = false;
    // A drag that has started a refresh starts no other until the finger lifts.
    bool firedThisDrag_ = false;
};

}  // namespace platform::ui
