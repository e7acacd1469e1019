#pragma once

#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/Hosting.h>

namespace platform::ui {

// A controller whose view shows a declarative view: a window's root, a child of a container, or a
// presented screen. The declarative content is laid out in the view's bounds and safe area, so it
// starts below a navigation bar over it.
class UIHostingController : public UIViewController {
public:
    explicit UIHostingController(AnyView rootView);

    const AnyView& rootView() const { return rootView_; }
    void setRootView(AnyView rootView);
    // The view that hosts the declarative content (loads the controller's view).
    UIHostingView& hostingView();
    // The size the content wants within `size` (0 in a dimension leaves it free).
    Size sizeThatFits(Size size);

    void loadView() override;

private:
    AnyView rootView_;
};

}  // namespace platform::ui
