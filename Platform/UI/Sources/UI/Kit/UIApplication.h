#pragma once

#include <UI/Kit/UIScene.h>

#include <memory>
#include <utility>
#include <vector>

namespace platform::ui {

class SceneConnection;

// The running application (main thread): the scenes connected to it.
class UIApplication {
public:
    static UIApplication& shared();

    // The connected scenes, in the order they connected.
    const std::vector<std::shared_ptr<UIScene>>& connectedScenes() const { return scenes_; }
    // Connects `scene` until the returned connection ends. Connecting a scene twice is refused
    // (`platform::Error`).
    [[nodiscard]] SceneConnection connect(std::shared_ptr<UIScene> scene);

private:
    friend class SceneConnection;
    UIApplication() = default;
    void disconnect(const UIScene* scene);
    std::vector<std::shared_ptr<UIScene>> scenes_;
};

// Keeps a scene connected while it lives (tests end theirs with the test, so none leaks into the next).
class SceneConnection {
public:
    SceneConnection() = default;
    SceneConnection(SceneConnection&& other) noexcept : scene_(std::exchange(other.scene_, nullptr)) {}
    SceneConnection& operator=(SceneConnection&& other) noexcept;
    ~SceneConnection() { disconnect(); }

    bool isConnected() const { return scene_ != nullptr; }
    void disconnect();

private:
    friend class UIApplication;
    explicit SceneConnection(const UIScene* scene) : scene_(scene) {}
    const UIScene* scene_ = nullptr;
};

}  // namespace platform::ui
