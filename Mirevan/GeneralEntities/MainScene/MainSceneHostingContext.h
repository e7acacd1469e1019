#pragma once

#include <memory>

namespace mirevan {

class AvatarMainSceneViewManager;
class MainSceneBottomControlPanelManipulating;
class MainSceneRouting;

// What a hosted screen receives from the main scene each time it is attached.
class MainSceneHostingContextProtocol {
public:
    virtual ~MainSceneHostingContextProtocol() = default;
    // None while the redesigned navigation and input panel is in use.
    virtual std::shared_ptr<MainSceneBottomControlPanelManipulating> bottomControlPanelManipulator()
        const = 0;
    virtual std::shared_ptr<MainSceneRouting> mainSceneRouter() const = 0;
    virtual std::shared_ptr<AvatarMainSceneViewManager> avatarViewManager() const = 0;
};

struct MainSceneHostingContext final : MainSceneHostingContextProtocol {
    std::shared_ptr<MainSceneBottomControlPanelManipulating> manipulator;
    std::shared_ptr<MainSceneRouting> router;
    std::shared_ptr<AvatarMainSceneViewManager> avatar;

    MainSceneHostingContext(std::shared_ptr<MainSceneBottomControlPanelManipulating> manipulator,
                            std::shared_ptr<MainSceneRouting> router,
                            std::shared_ptr<AvatarMainSceneViewManager> avatar)
        : manipulator(std::move(manipulator)), router(std::move(router)), avatar(std::move(avatar)) {}

    std::shared_ptr<MainSceneBottomControlPanelManipulating> bottomControlPanelManipulator() const override {
        return manipulator;
    }
    std::shared_ptr<MainSceneRouting> mainSceneRouter() const override { return router; }
    std::shared_ptr<AvatarMainSceneViewManager> avatarViewManager() const override { return avatar; }
};

}  // namespace mirevan
