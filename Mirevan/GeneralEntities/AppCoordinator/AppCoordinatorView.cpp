#include <Mirevan/GeneralEntities/AppCoordinator/AppCoordinatorView.h>

#include <Mirevan/GeneralEntities/DevMenu/DevMenuController.h>
#include <Mirevan/GeneralEntities/Launch/LaunchScreenViewController.h>

#include <UI/Kit/Hosting.h>
#include <UI/UI.h>

#include <limits>

namespace mirevan {

using namespace platform::ui;

LayoutType layoutTypeForHeight(double heightWithSafeAreas) {
    if (heightWithSafeAreas >= 812) return LayoutType::regular;
    if (heightWithSafeAreas <= 320) return LayoutType::small;
    return LayoutType::compact;
}

namespace {

const platform::gfx::Color kGradientBottom = platform::gfx::Color::hex(0x203378);
const platform::gfx::Color kGradientTop = platform::gfx::Color::hex(0x5C75CC);

AnyView backgroundGradient() {
    platform::gfx::LinearGradient gradient{
        platform::gfx::Gradient::evenly({kGradientBottom, kGradientTop}), {0.5, 1}, {0.5, 0}};
    return LinearGradientView(std::move(gradient)) | ignoresSafeArea();
}

AnyView flowContent(const std::optional<AppCoordinator::Screen>& screen) {
    if (!screen) return EmptyView{};
    return std::visit(
        [](const auto& flow) -> AnyView {
            using Flow = std::decay_t<decltype(flow)>;
            const char* name = std::is_same_v<Flow, AppCoordinator::AuthScreen> ? "auth" : "session";
            // Each flow object has its own identity, so a new flow cross-fades with the one it replaces.
            return flow.coordinator->view() |
                   id(ViewId(std::string(name) +
                             std::to_string(reinterpret_cast<std::uintptr_t>(flow.coordinator.get())))) |
                   transition(Transition::opacity());
        },
        *screen);
}

}  // namespace

AnyView AppCoordinatorView::body() const {
    auto model = coordinator.get();
    const auto& factory = model->elementsFactory();
    std::vector<AnyView> layers;
    layers.push_back(backgroundGradient());
    layers.push_back(flowContent(model->screen.value()) |
                     frame(FlexibleFrame{.minWidth = 0,
                                         .maxWidth = std::numeric_limits<double>::infinity(),
                                         .minHeight = 0,
                                         .maxHeight = std::numeric_limits<double>::infinity()}) |
                     animation(Animation::defaultAnimation(),
                               model->screen.value().has_value() ? model->screen.value()->index() : 2));
    const std::weak_ptr<AppCoordinator> weak = model;
    if (const auto overlay = model->overlay.value()) {
        layers.push_back(
            factory->makeSendMailView(overlay->model, platform::guard(weak, &AppCoordinator::closeOverlay)) |
            transition(Transition::move(Edge::bottom)));
    }
    if (const auto browser = model->browser.value()) {
        layers.push_back(
            factory->makeBrowserView(*browser, platform::guard(weak, &AppCoordinator::closeBrowser)) |
            ignoresSafeArea());
    }
    if (auto alert = model->alert.value()) layers.push_back(AnyView(AlertView{std::move(alert)}));
    if (auto splash = model->splashScreen.value()) {
        std::shared_ptr<platform::ui::UIViewController> controller = splash;
        layers.push_back(ViewControllerRepresentable([controller] { return controller; }) |
                         ignoresSafeArea() | accessibilityIdentifier("launchScreen") |
                         transition(Transition::opacity()));
    }
    return GeometryReader([layers = std::move(layers), weak](const GeometryProxy& geometry) -> AnyView {
               const auto insets = geometry.safeAreaInsets;
               const auto type = layoutTypeForHeight(geometry.size.height + insets.top + insets.bottom);
               return ZStack(Alignment{}, layers) | environment<LayoutTypeKey>(type);
           }) |
           onAppear([weak] {
               if (auto coordinator = weak.lock())
                   coordinator->start().detach(platform::DispatchQueue::main());
           }) |
           devMenu([weak]() -> std::shared_ptr<platform::ui::UIViewController> {
               auto coordinator = weak.lock();
               return coordinator ? coordinator->elementsFactory()->makeDevSettingsScreen() : nullptr;
           });
}

}  // namespace mirevan
