#pragma once

#include <UI/Kit/Controllers/UIViewController.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class TransitionContext;

// A button of a navigation bar: a title or an image name, or a custom view, and what a tap does.
struct UIBarButtonItem {
  std::string title;
  std::string imageName;
  std::shared_ptr<UIView> customView;
  std::function<void()> action;
  bool isEnabled = true;
};

// What a controller shows in the navigation bar while it is on top.
class UINavigationItem {
public:
  std::string title;
  std::shared_ptr<UIView> titleView;
  std::vector<std::shared_ptr<UIBarButtonItem>> leftBarButtonItems, rightBarButtonItems;
  std::shared_ptr<UIBarButtonItem> backBarButtonItem;
  bool hidesBackButton = false;
};

enum class UIBarStyle { defaultStyle, black };

// The bar at the top of a navigation controller: the items of its controllers and their look.
class UINavigationBar : public UIView {
public:
  static constexpr double kHeight = 44;
  using UIView::UIView;

  const std::vector<std::shared_ptr<UINavigationItem>>& items() const { return items_; }
  std::shared_ptr<UINavigationItem> topItem() const { return items_.empty() ? nullptr : items_.back(); }
  std::shared_ptr<UINavigationItem> backItem() const {
    return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
  }
  void setItems(std::vector<std::shared_ptr<UINavigationItem>> items) { items_ = std::move(items); }

  UIBarStyle barStyle = UIBarStyle::defaultStyle;
  bool isTranslucent = true;
  std::optional<gfx::Color> barTintColor;
  std::map<std::string, gfx::Color> titleTextAttributes;
  // Background and shadow images by name; empty for the default look.
  std::string backgroundImage, shadowImage;

private:
  std::vector<std::shared_ptr<UINavigationItem>> items_;
};

// A stack of controllers, the top one shown under a navigation bar; pushes slide in from the
// trailing edge and pops slide back, or as the delegate's animator says.
class UINavigationController : public UIViewController {
public:
  enum class Operation { none, push, pop };

  class Delegate {
  public:
    virtual ~Delegate() = default;
    virtual void willShow(UINavigationController& nav, UIViewController& vc, bool animated) {
      (void)nav, (void)vc, (void)animated;
    }
    virtual void didShow(UINavigationController& nav, UIViewController& vc, bool animated) {
      (void)nav, (void)vc, (void)animated;
    }
    virtual std::shared_ptr<UIViewControllerAnimatedTransitioning> animationController(
        UINavigationController& nav, Operation operation, UIViewController& from, UIViewController& to) {
      (void)nav, (void)operation, (void)from, (void)to;
      return nullptr;
    }
    virtual std::shared_ptr<UIViewControllerInteractiveTransitioning> interactionController(
        UINavigationController& nav, const std::shared_ptr<UIViewControllerAnimatedTransitioning>& animator) {
      (void)nav, (void)animator;
      return nullptr;
    }
  };

  UINavigationController() = default;
  explicit UINavigationController(std::shared_ptr<UIViewController> root);

  const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return stack_; }
  void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated);
  UIViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
  // The top controller, or what it presents.
  UIViewController* visibleViewController() const;

  void pushViewController(std::shared_ptr<UIViewController> vc, bool animated);
  // The controller taken off, or null at the root.
  std::shared_ptr<UIViewController> popViewController(bool animated);
  std::vector<std::shared_ptr<UIViewController>> popToViewController(const UIViewController& vc, bool animated);
  std::vector<std::shared_ptr<UIViewController>> popToRootViewController(bool animated);

  std::weak_ptr<Delegate> delegate;
  UINavigationBar& navigationBar();
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated);

  void loadView() override;
  void viewDidLayoutSubviews() override;
  UIViewController* childViewControllerForStatusBarStyle() const override { return topViewController(); }
  UIViewController* childViewControllerForStatusBarHidden() const override { return topViewController(); }

private:
  // Shows `to` in place of the shown controller; `removed` leave the stack when it completes.
  void transition(std::shared_ptr<UIViewController> to, Operation operation, bool animated,
                  std::vector<std::shared_ptr<UIViewController>> previous);
  Rect contentFrame() const;
  void updateBar();

  std::vector<std::shared_ptr<UIViewController>> stack_;
  std::shared_ptr<UIViewController> shown_;
  std::shared_ptr<UINavigationBar> bar_;
  std::shared_ptr<UIView> content_;
  std::shared_ptr<TransitionContext> running_;
  bool barHidden_ = false;
};

}  // namespace platform::ui
