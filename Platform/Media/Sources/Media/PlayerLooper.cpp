#include <Media/PlayerLooper.h>

#include <algorithm>

namespace platform::media {

PlayerLooper::PlayerLooper(std::shared_ptr<QueuePlayer> player, std::shared_ptr<PlayerItem> templateItem)
    : player_(player), template_(std::move(templateItem)) {
    if (!player || !template_) {
        status_ = PlayerLooperStatus::failed;
        return;
    }
    runs_.push_back(template_);
    // The end observer is removed in the destructor, before `this` goes.
    endObserver_ = player->addItemEndObserver([this](const auto& item) { itemEnded(item); });
    if (std::find(player->items().begin(), player->items().end(), template_) == player->items().end())
        queueRun();
    queueRun();
}

PlayerLooper::~PlayerLooper() {
    if (const auto player = player_.lock()) player->removeItemEndObserver(endObserver_);
}

void PlayerLooper::disableLooping() {
    if (status_ == PlayerLooperStatus::ready) status_ = PlayerLooperStatus::cancelled;
}

bool PlayerLooper::isOurs(const PlayerItem& item) const {
    return std::any_of(runs_.begin(), runs_.end(),
                       [&item](const auto& run) { return run.lock().get() == &item; });
}

void PlayerLooper::itemEnded(const std::shared_ptr<PlayerItem>& item) {
    if (!isOurs(*item)) return;
    ++loopCount_;
    // A run that showed nothing would only be followed by another like it.
    const bool broken = item->status() == PlayerItemStatus::failed || !item->displayedFrame();
    if (broken && status_ == PlayerLooperStatus::ready) status_ = PlayerLooperStatus::failed;
    std::erase_if(runs_, [](const auto& run) { return run.expired(); });
    queueRun();
}

void PlayerLooper::queueRun() {
    if (status_ != PlayerLooperStatus::ready) return;
    const auto player = player_.lock();
    if (!player) return;
    auto run = template_->copy();
    runs_.push_back(run);
    player->insert(std::move(run), nullptr);
}

}  // namespace platform::media
