#pragma once

namespace mirevan {

// The requested visibility of the bottom control panel and how the change is to be animated.
struct MainSceneBottomControlAppearVM {
    bool isShown = true;
    bool animated = true;
    // The popup variant of the show and hide animation.
    bool isPopupAnimation = true;

    bool operator==(const MainSceneBottomControlAppearVM&) const = default;
};

}  // namespace mirevan
