#pragma once

#include <Mirevan/GeneralEntities/MainScene/MainSceneNavigationBarItem.h>

#include <Graphics/Rect.h>
#include <Reactive/AnyPublisher.h>

#include <memory>
#include <optional>

namespace platform::ui {
class UIView;
}

namespace mirevan {

class BottomControlPanelVisibilityControlling;

namespace MainScene {
class BottomControlPanel;
}

// What a hosted screen may change on the bottom control panel. Screens get it through their hosting
// context, and none while the redesigned navigation and input panel is in use.
class MainSceneBottomControlPanelManipulating {
public:
    virtual ~MainSceneBottomControlPanelManipulating() = default;

    // The chat's keyboard tracking view, answered as the panel's input accessory view.
    virtual std::shared_ptr<platform::ui::UIView> keyboardTrackingView() const = 0;
    virtual void setKeyboardTrackingView(std::shared_ptr<platform::ui::UIView> view) = 0;

    // The panel view and its input bar; none until the panel is built.
    virtual std::shared_ptr<MainScene::BottomControlPanel> panelView() = 0;
    virtual std::weak_ptr<BottomControlPanelVisibilityControlling> visibilityController() const = 0;
    // Whether advanced-AI prompts are offered: the current value, then every change.
    virtual platform::AnyPublisher<bool> advancedAIPromptsAvailablePublisher() const = 0;
    // The panel view's frame in the parent controller's view; zero without a parent.
    virtual platform::gfx::Rect panelFrameInParent() const = 0;
    // Whether the visibility controller shows the panel; a single true once it is gone.
    virtual platform::AnyPublisher<bool> isShownPublisher() const = 0;

    // Orders the navigation bar for a screen and lays the panel out for it.
    virtual void setItemsOrder(MainScene::NavigationBarItemsOrder order) = 0;
    // Moves the panel up by the keyboard's overlap (a negative offset), 0 resets.
    virtual void setBottomOffset(double offset) = 0;
    virtual void updatePreferredContentSize() = 0;
    // `view`'s bounds in `container`'s coordinates, kept current; none while the two share no hierarchy.
    virtual platform::AnyPublisher<std::optional<platform::gfx::Rect>> framePublisher(
        std::shared_ptr<platform::ui::UIView> view, std::shared_ptr<platform::ui::UIView> container) = 0;
    // The prompts button's frame in `container` while advanced-AI prompts are available, else none.
    virtual platform::AnyPublisher<std::optional<platform::gfx::Rect>> promptsButtonFramePublisher(
        std::shared_ptr<platform::ui::UIView> container) = 0;
};

}  // namespace mirevan
