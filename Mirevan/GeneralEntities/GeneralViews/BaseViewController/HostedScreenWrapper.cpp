#include <Mirevan/GeneralEntities/GeneralViews/BaseViewController/HostedScreenWrapper.h>

#include <Mirevan/GeneralEntities/GeneralViews/BaseViewController/BaseViewController.h>

namespace mirevan {

platform::ui::ViewControllerRepresentable hostedScreen(
    std::function<std::shared_ptr<platform::ui::UIViewController>()> vcFactory,
    std::optional<platform::gfx::EdgeInsets> customSafeAreaInsets) {
    return platform::ui::ViewControllerRepresentable(
        std::move(vcFactory),
        [customSafeAreaInsets](platform::ui::UIViewController& controller) {
            auto* screen = dynamic_cast<BaseViewController*>(&controller);
            if (!customSafeAreaInsets || !screen) return;
            screen->forcedSafeAreaInsets = customSafeAreaInsets;
            screen->applyForcedSafeAreaInsets();
        },
        {}, [](platform::ui::UIViewController& controller) { controller.dismiss(true); });
}

}  // namespace mirevan
