#include <Mirevan/GeneralEntities/GeneralViews/VideoPlayerUIView.h>

#include <UI/Kit/CAAnimation.h>

namespace mirevan {

namespace ui = platform::ui;
namespace media = platform::media;

VideoPlayerUIView::VideoPlayerUIView(platform::gfx::Rect frame) : UIView(frame) {
    // The still first, the video over it.
    layer().addSublayer(staticImageLayer_);
    layer().addSublayer(playerLayer_);
    updateStaticImageLayer();
    updateVideoGravity();
}

VideoPlayerUIView::~VideoPlayerUIView() {
    removeProgressObserver();
    looper_.reset();
}

void VideoPlayerUIView::setStaticImage(std::optional<ui::UIImage> image) {
    staticImage_ = std::move(image);
    updateStaticImageLayer();
}

void VideoPlayerUIView::setOnProgressChanged(std::function<void(double)> callback) {
    onProgressChanged_ = callback;
    if (!callback) {
        removeProgressObserver();
        progressObserver_.reset();
    } else if (!progressObserver_) {
        addProgressObserver(std::move(callback));
    }
}

void VideoPlayerUIView::setActionAtItemEnd(media::ActionAtItemEnd action) {
    actionAtItemEnd_ = action;
    player_->actionAtItemEnd = action;
}

void VideoPlayerUIView::setContentMode(ui::UIViewContentMode mode) {
    UIView::setContentMode(mode);
    updateVideoGravity();
}

void VideoPlayerUIView::play(const platform::URL& url, bool isLoop) {
    const auto current = player_->currentItem();
    if (current && current->asset()->url() == url) {
        if (player_->timeControlStatus() == media::TimeControlStatus::paused) player_->play();
        return;
    }
    player_->removeAllItems();
    auto item = std::make_shared<media::PlayerItem>(std::make_shared<media::URLAsset>(url));
    player_->insert(item, nullptr);
    if (isLoop) looper_ = std::make_unique<media::PlayerLooper>(player_, item);
    player_->play();
}

void VideoPlayerUIView::pause() {
    player_->pause();
}

void VideoPlayerUIView::stop() {
    player_->removeAllItems();
    looper_.reset();
}

void VideoPlayerUIView::layoutSubviews() {
    UIView::layoutSubviews();
    // The two layers take the view's bounds at once, without an implicit animation of their own.
    ui::CATransaction::perform([&] {
        ui::CATransaction::setDisableActions(true);
        staticImageLayer_->setFrame(bounds());
        playerLayer_->setFrame(bounds());
    });
}

void VideoPlayerUIView::updateVideoGravity() {
    switch (contentMode()) {
        case ui::UIViewContentMode::scaleAspectFit:
            playerLayer_->setVideoGravity(media::VideoGravity::resizeAspect);
            break;
        case ui::UIViewContentMode::scaleAspectFill:
            playerLayer_->setVideoGravity(media::VideoGravity::resizeAspectFill);
            break;
        default:
            playerLayer_->setVideoGravity(media::VideoGravity::resize);
            break;
    }
    staticImageLayer_->setContentsGravity(layer().contentsGravity());
}

void VideoPlayerUIView::updateStaticImageLayer() {
    ui::CATransaction::perform([&] {
        ui::CATransaction::setDisableActions(true);
        if (staticImage_ && !staticImage_->image().isNull())
            staticImageLayer_->setContents(staticImage_->image());
        else
            staticImageLayer_->setContents(std::nullopt);
        staticImageLayer_->setHidden(!staticImage_);
    });
}

void VideoPlayerUIView::addProgressObserver(std::function<void(double)> callback) {
    const std::weak_ptr<media::QueuePlayer> weakPlayer = player_;
    progressObserver_ = player_->addPeriodicTimeObserver(0.05, [weakPlayer, callback](double time) {
        const auto player = weakPlayer.lock();
        if (!player) return;
        const auto item = player->currentItem();
        if (!item) return;
        const double duration = item->duration();
        if (duration > 0) callback(time / duration);
    });
}

void VideoPlayerUIView::removeProgressObserver() {
    if (progressObserver_) player_->removeTimeObserver(*progressObserver_);
}

}  // namespace mirevan
