#include <MirevanUIKit/BlurredPopupScrollContent.h>

#include <MirevanUIKit/ScrollViewController.h>

#include <UI/Environment.h>
#include <UI/StateObject.h>

namespace mirevan {

namespace ui = platform::ui;

namespace {

// Re-evaluated whenever the controller's model changes, so the scroll view is reached again and
// the container's switch is written into it.
struct AttachedPopupScroll {
    ui::AnyView content;
    ui::ObservedObject<ScrollViewController> controller;
    ui::AnyView body() const { return content | attachScrollViewController(controller.get()); }
};

struct BlurredPopupScrollContentView {
    ui::AnyView content;
    ui::EnvironmentObject<ScrollViewController> scrollController{};
    ui::AnyView body() const {
        auto controller = scrollController.get();
        if (!controller) return content;
        return AttachedPopupScroll{content, controller};
    }
};

}  // namespace

ui::Modifier blurredPopupScrollContent() {
    return ui::Modifier(
        [](ui::AnyView content) { return ui::AnyView(BlurredPopupScrollContentView{std::move(content)}); });
}

}  // namespace mirevan
