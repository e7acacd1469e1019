#pragma once

#include <Mirevan/GeneralEntities/GeneralViews/BaseViewController/BaseViewController.h>
#include <Mirevan/GeneralEntities/GeneralViews/TopNavigationBar.h>

#include <functional>
#include <memory>
#include <vector>

namespace mirevan::DesignSystem::Containers {

// A small navigation container for screens built in code: a stack of controllers of which only the
// top one is a child on screen, the app's own top bar above it, and cross-fades between screens
// that each screen may replace with animators of its own. Main thread.
class NavigationVC : public BaseViewController {
public:
    using Stack = std::vector<std::shared_ptr<platform::ui::UIViewController>>;

    explicit NavigationVC(Stack contentStack);

    const Stack& contentStack() const { return contentStack_; }
    // Hides the current top screen and shows the new stack's last one.
    void setContentStack(Stack stack, bool animated, std::function<void()> completion = {});
    // Removes the top screen and shows the one below. On an empty stack nothing changes and the
    // completion runs.
    void pop(bool animated, std::function<void()> completion = {});

    // A view filling the background, behind the screens; set it before the view loads.
    std::shared_ptr<platform::ui::UIView> backgroundView;
    bool firstLayoutCompleted() const { return firstLayoutCompleted_; }
    const std::shared_ptr<platform::ui::UIView>& backgroundContainer();
    const std::shared_ptr<platform::ui::UIView>& contentContainer();
    const std::shared_ptr<Components::TopNavigationBar>& navigationBar();

    platform::ui::UIStatusBarStyle preferredStatusBarStyle() const override {
        return platform::ui::UIStatusBarStyle::lightContent;
    }
    // The top screen decides the status bar.
    platform::ui::UIViewController* childViewControllerForStatusBarStyle() const override { return top(); }
    platform::ui::UIViewController* childViewControllerForStatusBarHidden() const override { return top(); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;

private:
    using ControllerPtr = std::shared_ptr<platform::ui::UIViewController>;

    platform::ui::UIViewController* top() const {
        return contentStack_.empty() ? nullptr : contentStack_.back().get();
    }
    void show(const ControllerPtr& screen, bool animated, std::function<void()> completion);
    void hideThenShow(const ControllerPtr& old, ControllerPtr next, bool animated,
                      std::function<void()> completion);
    void remove(const ControllerPtr& screen);
    void updateTopBar();
    void updateContentInsets();

    Stack contentStack_;
    bool firstLayoutCompleted_ = false;
    std::shared_ptr<platform::ui::UIView> backgroundContainer_;
    std::shared_ptr<platform::ui::UIView> contentContainer_;
    std::shared_ptr<Components::TopNavigationBar> navigationBar_;
};

}  // namespace mirevan::DesignSystem::Containers
