#include <Mirevan/GeneralEntities/Launch/LaunchScreenViewController.h>

#include <Mirevan/Utilities/DesignSystem/GradientView.h>

#include <Core/Bundle.h>
#include <Media/LottieAnimationView.h>
#include <Runtime/Continuation.h>
#include <UI/Kit/Layout/ConstraintMaker.h>

namespace mirevan {

LaunchScreenViewController::LaunchScreenViewController()
    : logoView_(std::make_shared<platform::media::LottieAnimationView>("mirevan_logo_anim",
                                                                       platform::Bundle::main())),
      backgroundView_(std::make_shared<GradientView>()) {
    logoView_->loopMode = platform::media::LottieLoopMode::playOnce;
    backgroundView_->setDirection(GradientDirection::bottomToTop);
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
    co_await platform::withContinuationIgnoringCancellation<void>([logo](platform::Continuation<void> done) {
        logo->play(0, 1, platform::media::LottieLoopMode::playOnce, [done](bool) { done.resume(); });
    });
}

}  // namespace mirevan
