#include <UI/Kit/UIApplication.h>

#include <Runtime/Error.h>

#include <algorithm>

namespace platform::ui {

UIApplication& UIApplication::shared() {
    static UIApplication application;
    return application;
}

SceneConnection UIApplication::connect(std::shared_ptr<UIScene> scene) {
    if (!scene) throw Error("A scene to connect is required");
    if (std::find(scenes_.begin(), scenes_.end(), scene) != scenes_.end())
        throw Error("The scene is already connected");
    scenes_.push_back(scene);
    return SceneConnection(scene.get());
}

void UIApplication::disconnect(const UIScene* scene) {
    std::erase_if(scenes_, [scene](const auto& s) { return s.get() == scene; });
}

SceneConnection& SceneConnection::operator=(SceneConnection&& other) noexcept {
    if (this != &other) {
        disconnect();
        scene_ = std::exchange(other.scene_, nullptr);
    }
    return *this;
}

void SceneConnection::disconnect() {
    if (scene_) UIApplication::shared().disconnect(std::exchange(scene_, nullptr));
}

}  // namespace platform::ui
