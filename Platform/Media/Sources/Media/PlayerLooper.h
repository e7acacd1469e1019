#pragma once

#include <Media/QueuePlayer.h>

#include <memory>

namespace platform::media {

enum class PlayerLooperStatus { ready, failed, cancelled };

// Plays one item over and over in a queue player: it keeps a fresh copy of the template queued
// behind the one playing, so with the end action `advance` each run follows the last without a gap.
// A run whose file fails ends the looping (status failed) instead of retrying it for ever. The
// template itself may be queued first; it counts as the first run. Destroying the looper or
// `disableLooping` stops adding runs (those queued play out). Main thread.
class PlayerLooper {
public:
    PlayerLooper(std::shared_ptr<QueuePlayer> player, std::shared_ptr<PlayerItem> templateItem);
    ~PlayerLooper();
    PlayerLooper(const PlayerLooper&) = delete;
    PlayerLooper& operator=(const PlayerLooper&) = delete;

    PlayerLooperStatus status() const { return status_; }
    // Runs that reached their end.
    int loopCount() const { return loopCount_; }
    void disableLooping();

private:
    void itemEnded(const std::shared_ptr<PlayerItem>& item);
    void queueRun();
    bool isOurs(const PlayerItem& item) const;

    std::weak_ptr<QueuePlayer> player_;
    std::shared_ptr<PlayerItem> template_;
    std::vector<std::weak_ptr<PlayerItem>> runs_;
    std::uint64_t endObserver_ = 0;
    PlayerLooperStatus status_ = PlayerLooperStatus::ready;
    int loopCount_ = 0;
};

}  // namespace platform::media
