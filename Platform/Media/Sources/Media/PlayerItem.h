#pragma once

#include <Media/URLAsset.h>
#include <Media/VideoFile.h>

#include <Graphics/Image.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::media {

enum class PlayerItemStatus { unknown, readyToPlay, failed };

// One run through an asset in a player's queue: its own decoding, ahead of the time it has reached.
// The file is opened and decoded on a thread of the item's own from when a player queues it until
// it leaves the queue; what it learns reaches the main thread. Main thread.
class PlayerItem {
public:
    explicit PlayerItem(std::shared_ptr<URLAsset> asset);
    explicit PlayerItem(URL url) : PlayerItem(std::make_shared<URLAsset>(std::move(url))) {}
    ~PlayerItem();
    PlayerItem(const PlayerItem&) = delete;
    PlayerItem& operator=(const PlayerItem&) = delete;

    const std::shared_ptr<URLAsset>& asset() const { return asset_; }
    PlayerItemStatus status() const { return status_; }
    // Why the item failed: the file's error. Empty otherwise.
    const std::string& errorMessage() const { return error_; }
    // Seconds; 0 until the file is open (and for a file that states none).
    double duration() const { return duration_; }
    // The picture size in pixels; zero until the file is open.
    gfx::Size presentationSize() const { return size_; }
    // The time reached, in seconds from the start.
    double currentTime() const { return time_; }
    // The picture for the time reached; none before the first one is decoded.
    const std::optional<VideoFrame>& displayedFrame() const { return displayed_; }

    // A new item over the same asset, from the start.
    std::shared_ptr<PlayerItem> copy() const { return std::make_shared<PlayerItem>(asset_); }

private:
    friend class QueuePlayer;
    struct Decoding;

    // Starts opening and decoding; `changed` runs on the main thread whenever the decoder has news.
    void startLoading(std::function<void()> changed);
    void stopLoading();
    bool isLoading() const { return decoding_ != nullptr; }
    // Takes in what the decoder has found and moves the shown picture up to `time`.
    void present(double time);
    // Whether time can run: a picture is there to show, or nothing ever will be.
    bool canRun() const { return displayed_.has_value() || status_ == PlayerItemStatus::failed || ended_; }
    // Where the item ends: its duration, or sooner when its pictures end sooner; none while unknown.
    std::optional<double> endTime() const;
    void setTime(double time) { time_ = time; }

    std::shared_ptr<URLAsset> asset_;
    std::shared_ptr<Decoding> decoding_;
    PlayerItemStatus status_ = PlayerItemStatus::unknown;
    std::string error_;
    double duration_ = 0;
    double frameRate_ = 30;
    gfx::Size size_;
    double time_ = 0;
    std::optional<VideoFrame> displayed_;
    bool ended_ = false;  // the decoder has given its last picture
    double lastFrameTime_ = 0;
    bool endReported_ = false;
};

}  // namespace platform::media
