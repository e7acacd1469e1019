#pragma once

#include <MirevanUIKit/LayoutType.h>

#include <Reactive/AnyPublisher.h>
#include <Reactive/CurrentValueSubject.h>

#include <UI/Kit/Controllers/UIHostingController.h>

#include <optional>

namespace mirevan {

// A controller that says whether its declarative screen is on screen; coordinators follow it.
class UIViewControllerVisbilityProviding {
public:
    virtual ~UIViewControllerVisbilityProviding() = default;
    // The current value at once, then each change.
    virtual platform::AnyPublisher<bool, platform::Never> isVisible() const = 0;
};

// The app-wide environment over a declarative screen: the screen's layout type and a haptic action
// that plays on the shared haptic controller.
struct HostingContainerView {
    platform::ui::AnyView content;
    LayoutType layout = LayoutType::regular;
    platform::ui::AnyView body() const;
};

// Puts a declarative screen into a controller: installs the app-wide environment, hides the
// navigation controller's bar, publishes its visibility (false as soon as it starts to disappear)
// and, when asked, switches the swipe-back gesture off while it is shown. Main thread.
class HostingContainerVC : public platform::ui::UIHostingController,
                           public UIViewControllerVisbilityProviding {
public:
    explicit HostingContainerVC(platform::ui::AnyView content);

    // Overrides the hosting controller's status-bar style when set.
    std::optional<platform::ui::UIStatusBarStyle> statusBarStyle;
    bool shouldDisableSwipeBackGesture = false;
    // Given to the view when it loads.
    platform::gfx::Color backgroundColor = platform::gfx::Color::clear();

    platform::AnyPublisher<bool, platform::Never> isVisible() const override;
    bool isFirstAppear() const { return isFirstAppear_; }

    platform::ui::UIStatusBarStyle preferredStatusBarStyle() const override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void applyBackgroundColorOnce();
    void updateSwipeBackGesture(bool restore);

private:
    platform::ui::AnyView content_;
    LayoutType layout_ = LayoutType::regular;
    bool isFirstAppear_ = true;
    platform::CurrentValueSubject<bool, platform::Never> isVisible_{false};
    bool previousSwipeBackGestureEnabled_ = false;
};

}  // namespace mirevan
