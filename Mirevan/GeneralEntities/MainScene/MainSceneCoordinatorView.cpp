#include <Mirevan/GeneralEntities/MainScene/MainSceneCoordinatorView.h>

#include <Mirevan/GeneralEntities/MainScene/MainSceneCoordinator.h>

#include <MirevanUIKit/AppearanceModifiers.h>
#include <UI/Lifecycle.h>
#include <UI/Lists.h>
#include <UI/Modifiers.h>
#include <UI/Shapes.h>
#include <UI/Stacks.h>
#include <UI/Transition.h>

#include <cstdint>
#include <string>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

ui::AnyView mainSceneBackground() {
    gfx::LinearGradient gradient{
        gfx::Gradient::evenly({gfx::Color::hex(0x203378), gfx::Color::hex(0x5C75CC)}), {0.5, 1}, {0.5, 0}};
    return ui::LinearGradientView(std::move(gradient)) | ui::ignoresSafeArea();
}

ui::AnyView MainSceneCoordinatorView::body() const {
    const auto model = coordinator.get();
    const std::weak_ptr<MainSceneCoordinator> weak = model;
    ui::AnyView screenLayer = ui::EmptyView{};
    if (auto top = model->topScreenItem(); top && top->screen.makeView)
        screenLayer =
            top->screen.makeView() |
            ui::id(ui::ViewId(std::string("screen.") + std::string(name(top->id)) + "." +
                              std::to_string(reinterpret_cast<std::uintptr_t>(top->viewModel.get()))));
    ui::AnyView overlayLayer = ui::EmptyView{};
    if (const auto& overlay = model->overlay(); overlay && overlay->makeView)
        overlayLayer = overlay->makeView() | ui::transition(ui::Transition::opacity()) |
                       ui::accessibilityIdentifier("MainScene.overlay") |
                       ui::id(ui::ViewId("overlay." + overlay->description()));
    return ui::ZStack({mainSceneBackground(), screenLayer, overlayLayer}) |
           ui::accessibilityIdentifier("MainScene") | ui::onAppear([weak] {
               if (auto self = weak.lock()) self->onAppear();
           });
}

}  // namespace mirevan
