#include <UI/Kit/UIWindowScene.h>

#include <UI/Kit/UIWindow.h>

#include <algorithm>

namespace platform::ui {

namespace {
std::vector<UIWindowScene*>& liveScenes() {
    // Never destroyed: objects that outlive static destruction still leave it.
    static auto* scenes = new std::vector<UIWindowScene*>();
    return *scenes;
}
}  // namespace

UIWindowScene::UIWindowScene(Window::Configuration configuration) : surface_(configuration) {
    liveScenes().push_back(this);
}

UIWindowScene::~UIWindowScene() {
    std::erase(liveScenes(), this);
}

std::vector<UIWindow*> UIWindowScene::windows() const {
    std::vector<UIWindow*> out;
    for (UIWindow* window : UIWindow::allWindows())
        if (window->isOn(surface_)) out.push_back(window);
    return out;
}

UIWindowScene* UIWindowScene::owning(const Window& surface) {
    auto& scenes = liveScenes();
    auto it = std::find_if(scenes.begin(), scenes.end(),
                           [&](UIWindowScene* s) { return &s->surface_ == &surface; });
    return it == scenes.end() ? nullptr : *it;
}

}  // namespace platform::ui
