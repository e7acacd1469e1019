#pragma once

#include <Mirevan/GeneralEntities/GeneralViews/NavigationStackContent.h>

#include <Reactive/MutableProperty.h>
#include <Reactive/Property.h>

#include <UI/Kit/Controllers/UIViewController.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevan {

class BaseViewController;

// Hears every lifecycle event of every `BaseViewController`.
class ViewControllerEventsHandler {
public:
    virtual ~ViewControllerEventsHandler() = default;
    virtual void viewLoaded(const BaseViewController& controller) = 0;
    virtual void willAppear(const BaseViewController& controller) = 0;
    virtual void didAppear(const BaseViewController& controller) = 0;
    virtual void willDisappear(const BaseViewController& controller) = 0;
    virtual void didDisappear(const BaseViewController& controller) = 0;
    virtual void deallocated(const BaseViewController& controller) = 0;
};

// The base of the screens built in code: logs each lifecycle event, publishes whether its view is
// loaded and on screen, can hold its view's safe area at fixed insets, and says whether the app's
// navigation container hides its bar over it. Main thread.
class BaseViewController : public platform::ui::UIViewController, public NavigationStackContent {
public:
    // Logs each event at trace level as "<TypeName> <event>".
    class LifecycleEventsTracking final : public ViewControllerEventsHandler {
    public:
        void logEvent(const BaseViewController& controller, std::string_view eventName) const;
        void viewLoaded(const BaseViewController& c) override { logEvent(c, "viewDidLoad"); }
        void willAppear(const BaseViewController& c) override { logEvent(c, "viewWillAppear"); }
        void didAppear(const BaseViewController& c) override { logEvent(c, "viewDidAppear"); }
        void willDisappear(const BaseViewController& c) override { logEvent(c, "viewWillDisappear"); }
        void didDisappear(const BaseViewController& c) override { logEvent(c, "viewDidDisappear"); }
        void deallocated(const BaseViewController& c) override { logEvent(c, "dealloc"); }
    };

    // The process-wide handlers, made once: one `LifecycleEventsTracking`.
    static const std::vector<std::shared_ptr<ViewControllerEventsHandler>>& eventHandlers();

    BaseViewController();
    ~BaseViewController() override;

    // When set, the view's safe area is held at these insets whatever the containers add; applied at
    // the next layout pass or safe-area change (or at once through applyForcedSafeAreaInsets()).
    std::optional<platform::gfx::EdgeInsets> forcedSafeAreaInsets;
    // Whether the app's navigation container hides its top bar while this controller is on top,
    // and the buttons the bar shows then.
    bool navHidden = false;
    std::optional<DesignSystem::Components::TopNavigationBar::ButtonItem> leftNavButtonItem;
    std::optional<DesignSystem::Components::TopNavigationBar::ButtonItem> rightNavButtonItem;
    bool isNavHidden() const override { return navHidden; }
    std::optional<DesignSystem::Components::TopNavigationBar::ButtonItem> leftNavItem() const override {
        return leftNavButtonItem;
    }
    std::optional<DesignSystem::Components::TopNavigationBar::ButtonItem> rightNavItem() const override {
        return rightNavButtonItem;
    }

    // True from viewDidAppear to viewDidDisappear.
    platform::Property<bool> visible() const { return visible_; }
    // True once viewDidLoad has run.
    platform::Property<bool> viewLoaded() const { return viewLoaded_; }

    // The controller's own type name, without namespaces (known from the first lifecycle event on;
    // before it, and while the controller is torn down before any, "BaseViewController").
    const std::string& typeName() const { return typeName_; }

    void applyForcedSafeAreaInsets();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewSafeAreaInsetsDidChange() override;

protected:
    // Runs after `visible` changes; empty here.
    virtual void visibilityDidChange(bool visible) { (void)visible; }

private:
    template <class Event>
    void notify(Event event);

    platform::MutableProperty<bool> visible_{false};
    platform::MutableProperty<bool> viewLoaded_{false};
    std::string typeName_ = "BaseViewController";
};

// Pops the controller from its navigation controller when that pops something, else dismisses it.
void back(platform::ui::UIViewController& controller);

}  // namespace mirevan
