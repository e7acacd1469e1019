#include <Mirevan/GeneralEntities/Routing/ContainerVC.h>

#include <UI/Kit/Layout/ConstraintMaker.h>

namespace mirevan {

void ContainerVC::setContentVC(std::shared_ptr<platform::ui::UIViewController> content) {
    if (content == contentVC_) return;
    if (contentVC_ && isViewLoaded()) {
        contentVC_->willMove(nullptr);
        if (contentVC_->isViewLoaded()) contentVC_->view()->removeFromSuperview();
        contentVC_->removeFromParent();
    }
    contentVC_ = std::move(content);
    embedContent();
}

void ContainerVC::viewDidLoad() {
    UIViewController::viewDidLoad();
    embedContent();
}

void ContainerVC::embedContent() {
    if (!contentVC_ || !isViewLoaded()) return;
    addChild(contentVC_);
    view()->addSubview(contentVC_->view());
    platform::ui::makeConstraints(*contentVC_->view(), [](auto& make) { make.edges().equalToSuperview(); });
    contentVC_->didMove(this);
}

}  // namespace mirevan
