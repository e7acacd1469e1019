#include <Mirevan/GeneralEntities/Launch/LaunchScreenViewController.h>

#include <Mirevan/Utilities/DesignSystem/GradientView.h>

#include <UI/Kit/Layout/ConstraintMaker.h>

namespace mirevan {

LaunchScreenViewController::LaunchScreenViewController()
    : logoView_(std::make_shared<platform::ui::UIView>()), backgroundView_(std::make_shared<GradientView>()) {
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
    if (playing_) co_return;
    co_return;
}

}  // namespace mirevan
