#pragma once

#include <Mirevan/GeneralEntities/GeneralViews/TopNavigationBar.h>

#include <UI/Kit/UIViewPropertyAnimator.h>

#include <memory>
#include <optional>

namespace mirevan {

// What a screen tells the app's navigation container while it is on top: how it comes and goes
// (nothing: the container's own fades), whether the top bar shows, and the bar's buttons. The
// getters' names differ from the fields a controller keeps them in (`navHidden`,
// `leftNavButtonItem`, `rightNavButtonItem` of `BaseViewController`).
class NavigationStackContent {
public:
    virtual ~NavigationStackContent() = default;
    virtual std::shared_ptr<platform::ui::UIViewPropertyAnimator> appearanceAnimator() const {
        return nullptr;
    }
    virtual std::shared_ptr<platform::ui::UIViewPropertyAnimator> disappearanceAnimator() const {
        return nullptr;
    }
    virtual bool isNavHidden() const = 0;
    virtual std::optional<DesignSystem::Components::TopNavigationBar::ButtonItem> leftNavItem() const = 0;
    virtual std::optional<DesignSystem::Components::TopNavigationBar::ButtonItem> rightNavItem() const = 0;
};

}  // namespace mirevan
