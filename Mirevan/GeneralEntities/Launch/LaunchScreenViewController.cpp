#include <Mirevan/GeneralEntities/Launch/LaunchScreenViewController.h>

#include <Mirevan/Utilities/DesignSystem/GradientView.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <Core/Bundle.h>
#include <Media/LottieAnimationView.h>
#include <Runtime/Continuation.h>
#include <Runtime/DispatchQueue.h>
#include <UI/Kit/Layout/ConstraintMaker.h>

namespace mirevan {

LaunchScreenViewController::LaunchScreenViewController()
    : logoView_(std::make_shared<platform::media::LottieAnimationView>("mirevan_logo_anim", commonAssets())),
      backgroundView_(std::make_shared<GradientView>()) {
    logoView_->loopMode = platform::media::LottieLoopMode::playOnce;
    backgroundView_->direction = GradientDirection::bottomToTop;
    backgroundView_->setColors(platform::gfx::Color::hex(0x203378), platform::gfx::Color::hex(0x5C75CC));
}

LaunchScreenViewController::~LaunchScreenViewController() = default;

void LaunchScreenViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto& root = *view();
    root.addSubview(backgroundView_);
    platform::ui::makeConstraints(*backgroundView_, [](auto& make) { make.edges().equalToSuperview(); });
    root.addSubview(logoView_);
    platform::ui::makeConstraints(*logoView_, [&root](auto& make) {
        make.centerX().equalToSuperview();
        // The logo's top sits a quarter of the screen's height below the top edge.
        make.top().equalTo(platform::ui::anchors(platform::ui::layoutItem(root)).bottom).multipliedBy(0.25);
        make.width().equalTo(kLogoWidth);
        make.height().equalTo(kLogoHeight);
    });
}

platform::Task<void> LaunchScreenViewController::playLaunchAnimation() {
    if (logoView_->isAnimationPlaying()) co_return;
    // The player calls back once, whether the animation reached its end or was interrupted.
    const auto logo = logoView_;
    // The player may call back from inside a teardown (the view going away stops the play): the
    // waiting caller goes on from the main queue, never inside that teardown. The wait is bound to a
    // local first: g++ 12 destroys a temporary captured in a co_await expression twice.
    std::function<void(platform::Continuation<void>)> playOnce = [logo](platform::Continuation<void> done) {
        logo->play(0, 1, platform::media::LottieLoopMode::playOnce,
                   [done](bool) { platform::DispatchQueue::main()->async([done] { done.resume(); }); });
    };
    auto played = platform::withContinuationIgnoringCancellation<void>(std::move(playOnce));
    co_await std::move(played);
}

}  // namespace mirevan
