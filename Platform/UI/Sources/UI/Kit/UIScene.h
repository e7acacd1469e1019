#pragma once

namespace platform::ui {

// One instance of the app's interface that the application connects (a window scene, so far the
// only kind, derives from it).
class UIScene {
public:
    virtual ~UIScene() = default;
};

}  // namespace platform::ui
