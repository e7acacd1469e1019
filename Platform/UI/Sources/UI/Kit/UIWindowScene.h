#pragma once

#include <UI/Kit/UIScene.h>
#include <UI/Kit/UIScreen.h>
#include <UI/Window.h>

#include <vector>

namespace platform::ui {

class UIWindow;

// A scene that shows windows on a screen. It owns the surface its windows are drawn on: a `UIWindow`
// made on `surface()` belongs to the scene, and the scene's screen is the surface's size and scale.
class UIWindowScene : public UIScene {
public:
    explicit UIWindowScene(Window::Configuration configuration = {});
    ~UIWindowScene() override;
    UIWindowScene(const UIWindowScene&) = delete;
    UIWindowScene& operator=(const UIWindowScene&) = delete;

    Window& surface() { return surface_; }
    const Window& surface() const { return surface_; }
    UIScreen screen() const { return {surface_.size(), surface_.scale()}; }
    // The windows on the surface, in the order they were made.
    std::vector<UIWindow*> windows() const;
    // The scene whose surface this is, if any.
    static UIWindowScene* owning(const Window& surface);

private:
    Window surface_;
};

}  // namespace platform::ui
