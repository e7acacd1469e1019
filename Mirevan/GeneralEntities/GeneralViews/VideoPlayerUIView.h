#pragma once

#include <Core/URL.h>
#include <Media/PlayerLayer.h>
#include <Media/PlayerLooper.h>
#include <Media/QueuePlayer.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIView.h>

#include <functional>
#include <memory>
#include <optional>

namespace mirevan {

// Plays one short local video in the object layer, over a still image that shows wherever no
// picture is drawn (before the first one, after `stop`, after a last item without a looper). The
// video and the still scale alike, by the view's content mode. Main thread.
class VideoPlayerUIView : public platform::ui::UIView {
public:
    explicit VideoPlayerUIView(platform::gfx::Rect frame = {});
    ~VideoPlayerUIView() override;

    const std::optional<platform::ui::UIImage>& staticImage() const { return staticImage_; }
    void setStaticImage(std::optional<platform::ui::UIImage> image);
    // Hears the playback progress (time / duration, unclamped) every 0.05 s while playing. The first
    // callback set stays until the callback is cleared.
    void setOnProgressChanged(std::function<void(double)> callback);
    platform::media::ActionAtItemEnd actionAtItemEnd() const { return actionAtItemEnd_; }
    void setActionAtItemEnd(platform::media::ActionAtItemEnd action);
    // Hides UIView's own: the video's gravity follows the content mode.
    void setContentMode(platform::ui::UIViewContentMode mode);

    // The same file goes on from where it stopped; another file starts from its beginning.
    void play(const platform::URL& url, bool isLoop);
    void pause();
    // Empties the queue and ends looping: the next play starts the file from its beginning.
    void stop();

    void layoutSubviews() override;

    const std::shared_ptr<platform::media::QueuePlayer>& player() const { return player_; }
    const platform::ui::CALayer& staticImageLayer() const { return *staticImageLayer_; }
    const platform::media::PlayerLayer& playerLayer() const { return *playerLayer_; }
    const platform::media::PlayerLooper* looper() const { return looper_.get(); }

private:
    void updateVideoGravity();
    void updateStaticImageLayer();
    void addProgressObserver(std::function<void(double)> callback);
    void removeProgressObserver();

    std::optional<platform::ui::UIImage> staticImage_;
    std::function<void(double)> onProgressChanged_;
    platform::media::ActionAtItemEnd actionAtItemEnd_ = platform::media::ActionAtItemEnd::advance;
    std::optional<platform::media::TimeObserverToken> progressObserver_;
    std::shared_ptr<platform::media::QueuePlayer> player_ = platform::media::QueuePlayer::make();
    std::shared_ptr<platform::ui::CALayer> staticImageLayer_ = platform::ui::CALayer::layer();
    std::shared_ptr<platform::media::PlayerLayer> playerLayer_ = platform::media::PlayerLayer::make(player_);
    std::unique_ptr<platform::media::PlayerLooper> looper_;
};

}  // namespace mirevan
