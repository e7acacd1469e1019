#include <Media/QueuePlayer.h>

#include <Runtime/Clock.h>
#include <Runtime/Guard.h>

#include <algorithm>

namespace platform::media {

namespace {
// How many ends one catch-up may pass (a long jump of the clock over very short items); the rest
// waits for the next tick.
constexpr int kMaxEndsPerUpdate = 64;
}  // namespace

std::shared_ptr<QueuePlayer> QueuePlayer::make(std::vector<std::shared_ptr<PlayerItem>> items) {
    std::shared_ptr<QueuePlayer> player(new QueuePlayer());
    for (auto& item : items) player->insert(std::move(item), nullptr);
    return player;
}

QueuePlayer::~QueuePlayer() {
    tick_.stop();
    timeObservers_.clear();
    for (const auto& item : items_) item->stopLoading();
}

void QueuePlayer::insert(std::shared_ptr<PlayerItem> item, const PlayerItem* after) {
    if (!item) return;
    if (std::find(items_.begin(), items_.end(), item) != items_.end()) return;
    auto position = std::find_if(items_.begin(), items_.end(),
                                 [after](const auto& queued) { return queued.get() == after; });
    if (position != items_.end()) ++position;
    const bool becomesCurrent = position == items_.begin();
    startLoading(*item);
    items_.insert(position, std::move(item));
    if (becomesCurrent) counting_ = false;
    update();
}

void QueuePlayer::remove(const PlayerItem& item) {
    auto position = std::find_if(items_.begin(), items_.end(),
                                 [&item](const auto& queued) { return queued.get() == &item; });
    if (position == items_.end()) return;
    if (position == items_.begin()) counting_ = false;
    auto held = *position;
    items_.erase(position);
    itemLeft(*held);
    update();
}

void QueuePlayer::removeAllItems() {
    auto leaving = std::move(items_);
    items_.clear();
    counting_ = false;
    for (const auto& item : leaving) itemLeft(*item);
    update();
}

void QueuePlayer::advanceToNextItem() {
    if (const auto item = currentItem()) remove(*item);
}

void QueuePlayer::setRate(double rate) {
    update();
    rate_ = std::max(rate, 0.0);
    update();
}

TimeControlStatus QueuePlayer::timeControlStatus() const {
    if (rate_ == 0) return TimeControlStatus::paused;
    return currentItem() && counting_ ? TimeControlStatus::playing
                                      : TimeControlStatus::waitingToPlayAtSpecifiedRate;
}

double QueuePlayer::currentTime() const {
    const auto item = currentItem();
    return item ? item->currentTime() : 0;
}

std::optional<gfx::Image> QueuePlayer::currentImage() const {
    const auto item = currentItem();
    if (!item || !item->displayedFrame()) return std::nullopt;
    return item->displayedFrame()->image;
}

TimeObserverToken QueuePlayer::addPeriodicTimeObserver(double interval, std::function<void(double)> block) {
    const std::uint64_t id = nextId_++;
    timeObservers_[id] =
        TimeObserver{std::max(interval, 0.001), std::move(block), std::make_unique<ui::MainTimer>()};
    scheduleObservers();
    return {id};
}

void QueuePlayer::removeTimeObserver(TimeObserverToken token) {
    timeObservers_.erase(token.id);
}

std::uint64_t QueuePlayer::addDisplayObserver(std::function<void()> observer) {
    const std::uint64_t id = nextId_++;
    displayObservers_[id] = std::move(observer);
    return id;
}

void QueuePlayer::removeDisplayObserver(std::uint64_t id) {
    displayObservers_.erase(id);
}

std::uint64_t QueuePlayer::addItemEndObserver(
    std::function<void(const std::shared_ptr<PlayerItem>&)> observer) {
    const std::uint64_t id = nextId_++;
    endObservers_[id] = std::move(observer);
    return id;
}

void QueuePlayer::removeItemEndObserver(std::uint64_t id) {
    endObservers_.erase(id);
}

void QueuePlayer::startLoading(PlayerItem& item) {
    item.startLoading(guard(weak_from_this(), &QueuePlayer::update));
}

void QueuePlayer::itemLeft(PlayerItem& item) {
    item.stopLoading();
}

void QueuePlayer::update() {
    // An observer that changes the queue while the player catches up is seen by the loop below.
    if (updating_) return;
    updating_ = true;
    const double now = Clock::shared()->uptime();
    for (int ends = 0; ends < kMaxEndsPerUpdate;) {
        const auto item = currentItem();
        if (!item) {
            counting_ = false;
            break;
        }
        item->present(item->currentTime());
        if (rate_ > 0 && item->canRun()) {
            if (!counting_) {
                counting_ = true;
                syncedAt_ = now;
            }
            item->setTime(item->currentTime() + (now - syncedAt_) * rate_);
            syncedAt_ = now;
        } else {
            counting_ = false;
        }
        item->present(item->currentTime());
        const auto end = item->endTime();
        if (!end || item->currentTime() < *end) break;

        ++ends;
        const double overshoot = counting_ ? item->currentTime() - *end : 0;
        item->setTime(*end);
        if (!item->endReported_) {
            item->endReported_ = true;
            auto observers = endObservers_;
            for (const auto& [id, observer] : observers)
                if (endObservers_.count(id)) observer(item);
        }
        if (currentItem() != item) continue;
        if (actionAtItemEnd == ActionAtItemEnd::advance) {
            items_.erase(items_.begin());
            itemLeft(*item);
            if (const auto next = currentItem()) {
                // The time past the end runs on in the next item, so a loop keeps the clock's pace
                // (from its first picture, if that is still being decoded).
                next->setTime(overshoot);
                next->present(overshoot);
                counting_ = next->canRun();
                syncedAt_ = now;
            }
            continue;
        }
        if (actionAtItemEnd == ActionAtItemEnd::pause) {
            rate_ = 0;
            counting_ = false;
        }
        break;
    }
    // Items waiting in the queue take in their news too (status, duration, first picture).
    for (std::size_t i = 1; i < items_.size(); ++i) items_[i]->present(items_[i]->currentTime());
    updating_ = false;
    displayMayHaveChanged();
    scheduleTick();
    scheduleObservers();
}

void QueuePlayer::scheduleTick() {
    const auto item = currentItem();
    if (rate_ <= 0 || !item) {
        tick_.stop();
        return;
    }
    double interval = 1 / std::max(item->frameRate_, 1.0) / rate_;
    if (const auto end = item->endTime(); end && counting_)
        interval = std::min(interval, std::max((*end - item->currentTime()) / rate_, 0.001));
    tick_.start(interval, guard(weak_from_this(), &QueuePlayer::update));
}

void QueuePlayer::scheduleObservers() {
    for (auto& [id, observer] : timeObservers_) {
        if (!runs()) {
            observer.timer->stop();
        } else if (!observer.timer->isActive()) {
            observer.timer->start(observer.interval, guard(weak_from_this(), [id = id](QueuePlayer& self) {
                                      self.fireObserver(id);
                                  }));
        }
    }
}

void QueuePlayer::fireObserver(std::uint64_t id) {
    update();
    auto found = timeObservers_.find(id);
    if (found == timeObservers_.end()) return;
    if (!runs()) {
        found->second.timer->stop();
        return;
    }
    auto block = found->second.block;
    const double interval = found->second.interval;
    found->second.timer->start(interval,
                               guard(weak_from_this(), [id](QueuePlayer& self) { self.fireObserver(id); }));
    if (block) block(currentTime());
}

void QueuePlayer::displayMayHaveChanged() {
    const auto item = currentItem();
    const PlayerItem* shownItem = item.get();
    std::optional<double> shownTime;
    if (item && item->displayedFrame()) shownTime = item->displayedFrame()->time;
    if (shownItem == shownItem_ && shownTime == shownTime_) return;
    shownItem_ = shownItem;
    shownTime_ = shownTime;
    auto observers = displayObservers_;
    for (const auto& [id, observer] : observers)
        if (displayObservers_.count(id)) observer();
}

}  // namespace platform::media
