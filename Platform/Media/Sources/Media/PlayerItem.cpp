#include <Media/PlayerItem.h>

#include <Runtime/RunLoop.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform::media {

namespace {
// Pictures decoded ahead of the one shown: enough to ride over a slow frame, few enough to keep a
// full-screen clip's memory small.
constexpr std::size_t kFramesAhead = 4;
}  // namespace

// What the decoding thread and the main thread share; the thread writes, the main thread takes.
struct PlayerItem::Decoding {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    bool opened = false;
    int width = 0;
    int height = 0;
    double duration = 0;
    double frameRate = 30;
    std::optional<std::string> error;
    std::deque<VideoFrame> frames;
    bool ended = false;
    std::thread thread;

    void run(const std::filesystem::path& path, const std::function<void()>& notify) {
        try {
            VideoFile file(path);
            {
                std::lock_guard lock(mutex);
                opened = true;
                width = file.pixelWidth();
                height = file.pixelHeight();
                duration = file.duration();
                frameRate = file.frameRate();
            }
            notify();
            for (;;) {
                {
                    std::unique_lock lock(mutex);
                    wake.wait(lock, [this] { return stop || frames.size() < kFramesAhead; });
                    if (stop) return;
                }
                auto frame = file.nextFrame();
                {
                    std::lock_guard lock(mutex);
                    if (frame)
                        frames.push_back(std::move(*frame));
                    else
                        ended = true;
                }
                notify();
                if (!frame) return;
            }
        } catch (const std::exception& failure) {
            {
                std::lock_guard lock(mutex);
                error = failure.what();
                ended = true;
            }
            notify();
        }
    }
};

PlayerItem::PlayerItem(std::shared_ptr<URLAsset> asset) : asset_(std::move(asset)) {}

PlayerItem::~PlayerItem() {
    stopLoading();
}

void PlayerItem::startLoading(std::function<void()> changed) {
    if (decoding_) return;
    decoding_ = std::make_shared<Decoding>();
    auto notify = [main = RunLoop::main(), changed = std::move(changed)] { main->post(changed); };
    decoding_->thread = std::thread([decoding = decoding_.get(), path = asset_->url().filePath(), notify] {
        decoding->run(path, notify);
    });
}

void PlayerItem::stopLoading() {
    if (!decoding_) return;
    {
        std::lock_guard lock(decoding_->mutex);
        decoding_->stop = true;
    }
    decoding_->wake.notify_all();
    decoding_->thread.join();
    decoding_.reset();
}

void PlayerItem::present(double time) {
    if (!decoding_) return;
    auto& d = *decoding_;
    bool taken = false;
    {
        std::lock_guard lock(d.mutex);
        if (d.opened && status_ == PlayerItemStatus::unknown) {
            status_ = PlayerItemStatus::readyToPlay;
            duration_ = d.duration;
            frameRate_ = d.frameRate;
            size_ = {double(d.width), double(d.height)};
        }
        if (d.error && status_ != PlayerItemStatus::failed) {
            status_ = PlayerItemStatus::failed;
            error_ = *d.error;
        }
        // The first picture shows as soon as it is there; later ones when their time comes.
        if (!displayed_ && !d.frames.empty()) {
            displayed_ = std::move(d.frames.front());
            d.frames.pop_front();
            taken = true;
        }
        while (!d.frames.empty() && d.frames.front().time <= time) {
            displayed_ = std::move(d.frames.front());
            d.frames.pop_front();
            taken = true;
        }
        ended_ = d.ended && d.frames.empty();
    }
    if (displayed_) lastFrameTime_ = displayed_->time;
    if (taken) d.wake.notify_all();
}

std::optional<double> PlayerItem::endTime() const {
    if (ended_) {
        if (!displayed_) return 0.0;
        const double afterLast = lastFrameTime_ + 1 / frameRate_;
        return duration_ > 0 ? std::min(duration_, afterLast) : afterLast;
    }
    if (duration_ > 0) return duration_;
    return std::nullopt;
}

}  // namespace platform::media
