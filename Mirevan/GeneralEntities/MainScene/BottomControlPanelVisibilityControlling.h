#pragma once

#include <Mirevan/GeneralEntities/MainScene/MainSceneBottomControlAppearVM.h>

#include <Reactive/AnyPublisher.h>

namespace mirevan {

// Owns whether the bottom control panel is shown (the main scene coordinator).
class BottomControlPanelVisibilityControlling {
public:
    virtual ~BottomControlPanelVisibilityControlling() = default;

    // The current request first, then every new one.
    virtual platform::AnyPublisher<MainSceneBottomControlAppearVM> bottomControlAppearViewModelPublisher()
        const = 0;
    // Asks for the panel shown or hidden; callable from any thread, applied on the main queue.
    virtual void setBottomControlPanelShown(bool isShown, bool isPopupAnimation, bool animated) = 0;
};

}  // namespace mirevan
