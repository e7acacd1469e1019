#pragma once

#include <Graphics/EdgeInsets.h>
#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/Hosting.h>

#include <functional>
#include <memory>
#include <optional>

namespace mirevan {

// Puts a controller screen into a declarative screen: `vcFactory` makes it when the declarative view
// appears; on every update a `BaseViewController` is held at `customSafeAreaInsets` (when set)
// whatever the system's safe area is, and when the view leaves the hierarchy the controller is
// dismissed.
platform::ui::ViewControllerRepresentable hostedScreen(
    std::function<std::shared_ptr<platform::ui::UIViewController>()> vcFactory,
    std::optional<platform::gfx::EdgeInsets> customSafeAreaInsets = std::nullopt);

template <class Controller>
platform::ui::ViewControllerRepresentable hostedScreen(
    std::function<std::shared_ptr<Controller>()> vcFactory,
    std::optional<platform::gfx::EdgeInsets> customSafeAreaInsets = std::nullopt) {
    return hostedScreen(std::function<std::shared_ptr<platform::ui::UIViewController>()>(
                            [factory = std::move(vcFactory)] { return factory(); }),
                        customSafeAreaInsets);
}

}  // namespace mirevan
