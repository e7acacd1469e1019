#include <UI/Kit/Controllers/UIHostingController.h>

namespace platform::ui {

UIHostingController::UIHostingController(AnyView rootView) : rootView_(std::move(rootView)) {}

void UIHostingController::setRootView(AnyView rootView) {
    rootView_ = std::move(rootView);
    if (isViewLoaded()) hostingView().setRootView(rootView_);
}

UIHostingView& UIHostingController::hostingView() {
    return static_cast<UIHostingView&>(*view());
}

Size UIHostingController::sizeThatFits(Size size) {
    return hostingView().sizeThatFits(size);
}

void UIHostingController::loadView() {
    Rect frame{{0, 0}, {390, 844}};
    if (auto* window = UIWindow::keyWindow()) frame = window->bounds();
    setView(std::make_shared<UIHostingView>(rootView_, frame));
}

}  // namespace platform::ui
