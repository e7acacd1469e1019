#pragma once

#include <Mirevan/GeneralEntities/MainScene/Avatar3DLoaderConfiguration.h>
#include <Mirevan/GeneralEntities/MainScene/Avatar3DMainSceneState.h>
#include <Mirevan/GeneralEntities/MainScene/MainSceneInputBarLayout.h>

#include <Reactive/AnyPublisher.h>
#include <Reactive/Empty.h>
#include <Reactive/Just.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

class BackgroundMusicPlaylistControlling;
class MainSceneHostingContextProtocol;

// A main screen hosted by the main scene. The main scene asks the screen on top what the avatar scene
// shows, whether it is covered, whether queued popups wait, which music plays and how the bottom
// input bar is laid out, and tells the screen when it is attached, shown and hidden. Every answer has
// a default except the scene state. Main thread.
class MainSceneContentProtocol {
public:
    virtual ~MainSceneContentProtocol() = default;

    // True while the screen covers the avatar scene.
    virtual platform::AnyPublisher<bool> isCoveringScenePublisher() const {
        return platform::AnyPublisher<bool>(platform::Just<bool>(false));
    }
    // True while queued popups must wait.
    virtual platform::AnyPublisher<bool> isHoldingPopupsPublisher() const {
        return platform::AnyPublisher<bool>(platform::Just<bool>(false));
    }
    virtual std::optional<Avatar3DContainerView::LoaderConfiguration> loaderConfiguration() const {
        return Avatar3DContainerView::LoaderConfiguration{};
    }
    virtual platform::AnyPublisher<Avatar3D::MainSceneState> mainSceneStatePublisher() const = 0;
    // Emotion names for the avatar to play.
    virtual platform::AnyPublisher<std::string> avatarEmotionPublisher() const {
        return platform::AnyPublisher<std::string>(platform::Empty<std::string>());
    }
    virtual platform::AnyPublisher<bool> isAvatarEnabledPublisher() const {
        return platform::AnyPublisher<bool>(platform::Just<bool>(true));
    }
    // Run by the scene after the screen's transition, when given.
    virtual std::function<void()> sceneBackgroundAction() const { return {}; }
    virtual platform::AnyPublisher<std::shared_ptr<BackgroundMusicPlaylistControlling>>
    backgroundPlaylistPublisher() const {
        return platform::AnyPublisher<std::shared_ptr<BackgroundMusicPlaylistControlling>>(
            platform::Just<std::shared_ptr<BackgroundMusicPlaylistControlling>>(nullptr));
    }
    virtual MainScene::BottomControlPanelInputBarLayout inputBarLayout() const {
        return MainScene::BottomControlPanelInputBarLayout::hidden;
    }

    // A fresh context each time the screen is pushed or comes back on top.
    virtual void attach(std::shared_ptr<MainSceneHostingContextProtocol> hostingContext) {
        (void)hostingContext;
    }
    virtual void didShow(bool animated) { (void)animated; }
    virtual void didHide(bool animated) { (void)animated; }
};

}  // namespace mirevan
