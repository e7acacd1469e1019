#include <Media/PlayerLayer.h>

#include <Runtime/Guard.h>
#include <UI/Kit/CAAnimation.h>

namespace platform::media {

namespace {
ui::ContentsGravity gravityOfVideo(VideoGravity gravity) {
    switch (gravity) {
        case VideoGravity::resize:
            return ui::ContentsGravity::resize;
        case VideoGravity::resizeAspect:
            return ui::ContentsGravity::resizeAspect;
        case VideoGravity::resizeAspectFill:
            return ui::ContentsGravity::resizeAspectFill;
    }
    return ui::ContentsGravity::resizeAspect;
}
}  // namespace

std::shared_ptr<PlayerLayer> PlayerLayer::make(std::shared_ptr<QueuePlayer> player) {
    auto layer = std::make_shared<PlayerLayer>();
    layer->setContentsGravity(gravityOfVideo(layer->gravity_));
    layer->setPlayer(std::move(player));
    return layer;
}

PlayerLayer::~PlayerLayer() {
    if (player_) player_->removeDisplayObserver(observer_);
}

void PlayerLayer::setPlayer(std::shared_ptr<QueuePlayer> player) {
    if (player_) player_->removeDisplayObserver(observer_);
    player_ = std::move(player);
    observer_ = 0;
    if (player_) {
        const std::weak_ptr<ui::CALayer> weak = weak_from_this();
        observer_ = player_->addDisplayObserver(
            guard(weak, [](ui::CALayer& self) { static_cast<PlayerLayer&>(self).showCurrentImage(); }));
    }
    showCurrentImage();
}

void PlayerLayer::setVideoGravity(VideoGravity gravity) {
    gravity_ = gravity;
    setContentsGravity(gravityOfVideo(gravity));
}

void PlayerLayer::showCurrentImage() {
    // Pictures follow each other; a layer's implicit cross-fade would hold each one back.
    ui::CATransaction::perform([&] {
        ui::CATransaction::setDisableActions(true);
        setContents(player_ ? player_->currentImage() : std::nullopt);
    });
}

}  // namespace platform::media
