#pragma once

#include <Runtime/Task.h>
#include <UI/Kit/Controllers/UIViewController.h>

#include <memory>

namespace platform::media {
class LottieAnimationView;
}

namespace mirevan {

class GradientView;

// The in-app launch screen: the app's background gradient with the logo animation over it, its
// top at a quarter of the screen's height. Shown while the app starts; the logo plays once before
// the screen goes.
class LaunchScreenViewController : public platform::ui::UIViewController {
public:
    LaunchScreenViewController();
    ~LaunchScreenViewController() override;

    void viewDidLoad() override;
    platform::ui::UIStatusBarStyle preferredStatusBarStyle() const override {
        return platform::ui::UIStatusBarStyle::lightContent;
    }

    // Plays the logo once, from start to end, and returns when the player is done (finished or
    // interrupted); returns at once while it is already playing. Main thread.
    platform::Task<void> playLaunchAnimation();

    const std::shared_ptr<platform::media::LottieAnimationView>& logoView() const { return logoView_; }
    const std::shared_ptr<GradientView>& backgroundView() const { return backgroundView_; }

    static constexpr double kLogoWidth = 375;
    static constexpr double kLogoHeight = 207.6;

private:
    std::shared_ptr<platform::media::LottieAnimationView> logoView_;
    std::shared_ptr<GradientView> backgroundView_;
};

}  // namespace mirevan
