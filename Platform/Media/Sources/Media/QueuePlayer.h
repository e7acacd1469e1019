#pragma once

#include <Media/PlayerItem.h>

#include <UI/MainTimer.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform::media {

enum class TimeControlStatus { paused, waitingToPlayAtSpecifiedRate, playing };

// What the player does when its current item reaches its end.
enum class ActionAtItemEnd {
    advance,  // the next item in the queue plays; without one, nothing is shown
    pause,    // the player pauses on the item's last picture
    none,     // the item stays on its last picture; the player goes on "playing"
};

// Names a periodic time observer, for removing it.
struct TimeObserverToken {
    std::uint64_t id = 0;
    friend bool operator==(TimeObserverToken, TimeObserverToken) = default;
};

// Plays a queue of video items one after the other, without sound. Time is the platform clock: an
// item's time runs from when its first picture is decoded, at the player's rate, and each picture
// shows when that time reaches it (pictures the decoder has not caught up with are skipped). Items
// in the queue decode ahead on threads of their own, so the next one starts without a gap. Make it
// with `make` (its callbacks hold it weakly). Main thread.
class QueuePlayer : public std::enable_shared_from_this<QueuePlayer> {
public:
    static std::shared_ptr<QueuePlayer> make(std::vector<std::shared_ptr<PlayerItem>> items = {});
    ~QueuePlayer();
    QueuePlayer(const QueuePlayer&) = delete;
    QueuePlayer& operator=(const QueuePlayer&) = delete;

    const std::vector<std::shared_ptr<PlayerItem>>& items() const { return items_; }
    std::shared_ptr<PlayerItem> currentItem() const { return items_.empty() ? nullptr : items_.front(); }
    // Puts `item` after `after` in the queue; at its end when `after` is null or not queued. An item
    // already in the queue stays where it is.
    void insert(std::shared_ptr<PlayerItem> item, const PlayerItem* after);
    void remove(const PlayerItem& item);
    void removeAllItems();
    // The current item leaves the queue; the next one (if any) becomes current.
    void advanceToNextItem();

    void play() { setRate(1); }
    void pause() { setRate(0); }
    double rate() const { return rate_; }
    void setRate(double rate);
    TimeControlStatus timeControlStatus() const;
    ActionAtItemEnd actionAtItemEnd = ActionAtItemEnd::advance;
    // The current item's time; 0 without one.
    double currentTime() const;

    // Calls `block` with the current time every `interval` seconds of the platform clock while the
    // player's rate is not 0 and it has a current item, on the main thread.
    TimeObserverToken addPeriodicTimeObserver(double interval, std::function<void(double time)> block);
    void removeTimeObserver(TimeObserverToken token);

    // The picture to draw now; none without an item or before its first picture.
    std::optional<gfx::Image> currentImage() const;
    // Runs whenever the picture to draw changes (what player layers follow).
    std::uint64_t addDisplayObserver(std::function<void()> observer);
    void removeDisplayObserver(std::uint64_t id);
    // Runs when an item reaches its end, before the end action.
    std::uint64_t addItemEndObserver(std::function<void(const std::shared_ptr<PlayerItem>&)> observer);
    void removeItemEndObserver(std::uint64_t id);

    // Catches up with the clock and what the decoders have found: moves the time, the shown picture
    // and the queue on. Runs by itself on the player's timers; callers need not.
    void update();

private:
    QueuePlayer() = default;
    struct TimeObserver {
        double interval = 0.05;
        std::function<void(double)> block;
        std::unique_ptr<ui::MainTimer> timer;
    };
    void startLoading(PlayerItem& item);
    void itemLeft(PlayerItem& item);
    void scheduleTick();
    void scheduleObservers();
    void fireObserver(std::uint64_t id);
    void displayMayHaveChanged();
    bool runs() const { return rate_ > 0 && currentItem() != nullptr; }

    std::vector<std::shared_ptr<PlayerItem>> items_;
    double rate_ = 0;
    double syncedAt_ = 0;    // clock uptime up to which the current item's time is counted
    bool counting_ = false;  // the current item's time runs
    ui::MainTimer tick_;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, TimeObserver> timeObservers_;
    std::map<std::uint64_t, std::function<void()>> displayObservers_;
    std::map<std::uint64_t, std::function<void(const std::shared_ptr<PlayerItem>&)>> endObservers_;
    const PlayerItem* shownItem_ = nullptr;
    std::optional<double> shownTime_;
    bool updating_ = false;
};

}  // namespace platform::media
