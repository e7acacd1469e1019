#pragma once

#include <UI/Kit/Controllers/UIViewController.h>

#include <memory>

namespace mirevan {

// A controller that embeds one content controller, its view pinned to the container's edges; the
// status bar follows the content. Content set before the view loads is embedded when it does.
class ContainerVC : public platform::ui::UIViewController {
public:
    const std::shared_ptr<platform::ui::UIViewController>& contentVC() const { return contentVC_; }
    // Replaces the content; setting the controller it already holds changes nothing.
    void setContentVC(std::shared_ptr<platform::ui::UIViewController> content);

    void viewDidLoad() override;
    platform::ui::UIViewController* childViewControllerForStatusBarStyle() const override {
        return contentVC_.get();
    }
    platform::ui::UIViewController* childViewControllerForStatusBarHidden() const override {
        return contentVC_.get();
    }

private:
    void embedContent();

    std::shared_ptr<platform::ui::UIViewController> contentVC_;
};

}  // namespace mirevan
