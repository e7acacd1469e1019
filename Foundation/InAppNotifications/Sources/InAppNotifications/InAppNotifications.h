#pragma once

// The queue behind the popups and toasts the app shows on its own initiative. Sources announce
// notifications whenever they find a reason to; a display manager collects them and hands its owner at
// most one at a time. The owner says when the presentation has ended, and the next one comes half a
// second later. Waiting notifications go by priority; an id already waiting or shown is dropped.

#include <algorithm>
#include <compare>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Reactive/Publishers.h>
#include <Runtime/DispatchQueue.h>

namespace mirevan {

struct Priority {
    std::int64_t value = 0;

    static constexpr Priority high() { return {750}; }
    static constexpr Priority medium() { return {500}; }
    static constexpr Priority low() { return {250}; }

    friend constexpr bool operator==(Priority, Priority) = default;
    friend constexpr auto operator<=>(Priority, Priority) = default;
};

// A notification has an id (dedup and finish go by it) and a fixed priority. Types of which only one
// may wait at a time answer their type's name as the id ("ChatDisclaimerPopup"); types that need
// several at once build their own ("LevelUpNotification" + level).
template <class T>
concept InAppNotification = requires(const T& n) {
    { n.id() } -> std::convertible_to<std::string>;
    { n.priority() } -> std::convertible_to<Priority>;
};

// Marks the notifications presented as popups rather than toasts. Nothing in the queue depends on it.
struct PopupInAppNotificationMarker {};
template <class T>
concept PopupInAppNotification = InAppNotification<T> && std::derived_from<T, PopupInAppNotificationMarker>;

// Something that announces notifications. Each call of observeNotifications() is a fresh publisher
// that re-evaluates the source's conditions; it never fails and may send on any thread, even while
// being subscribed to.
template <InAppNotification N>
class InAppNotificationSource {
public:
    using NotificationT = N;
    virtual ~InAppNotificationSource() = default;
    virtual platform::AnyPublisher<N> observeNotifications() = 0;
};

// Several sources as one: every value of every registered source, mapped into N. A source registered
// after someone subscribed does not reach that subscriber.
template <InAppNotification N>
class AggregateSource : public InAppNotificationSource<N> {
public:
    // `register` is taken by the language.
    template <class Source, class Transform>
    requires std::derived_from<Source, InAppNotificationSource<typename Source::NotificationT>>
        AggregateSource& registerSource(std::shared_ptr<Source> source, Transform transform) {
        registrations_.push_back([source = std::move(source), transform = std::move(transform)] {
            return source->observeNotifications() | platform::map(transform) |
                   platform::eraseToAnyPublisher();
        });
        return *this;
    }

    platform::AnyPublisher<N> observeNotifications() override {
        std::vector<platform::AnyPublisher<N>> publishers;
        publishers.reserve(registrations_.size());
        for (auto& make : registrations_) publishers.push_back(make());
        return platform::mergeMany<N, platform::Never>(std::move(publishers));
    }

private:
    std::vector<std::function<platform::AnyPublisher<N>()>> registrations_;
};

// Confined to the main thread: source values hop there, owners call from there.
template <InAppNotification N>
class InAppNotificationsDisplayManager
    : public platform::ObservableObject,
      public std::enable_shared_from_this<InAppNotificationsDisplayManager<N>> {
public:
    // The gap between one notification's end and the next one, for the owner's hide animation.
    static constexpr double nextDelay = 0.5;
    // How long a condition must have been false before its pause ends.
    static constexpr double resumeDelay = 0.5;

    explicit InAppNotificationsDisplayManager(std::shared_ptr<InAppNotificationSource<N>> source)
        : source_(std::move(source)) {}

    // The notification handed to the owner; subscribers get the current value first.
    platform::Published<std::optional<N>> activeNotification{this, std::nullopt};

    bool started() const { return started_; }
    void setStarted(bool started) {
        started_ = started;
        showNextIfPossible();
    }
    std::int64_t pausedCount() const { return pausedCount_; }
    void setPausedCount(std::int64_t count) {
        pausedCount_ = count;
        showNextIfPossible();
    }
    bool isPaused() const { return !started_ || pausedCount_ > 0; }
    const std::vector<N>& pendingNotifications() const { return pending_; }

    void start() {
        std::weak_ptr<InAppNotificationsDisplayManager> weak = this->shared_from_this();
        sourceObservation_ = source_->observeNotifications() |
                             platform::receiveOn(platform::Scheduler::main()) |
                             platform::sink([weak](N notification) {
                                 if (auto self = weak.lock()) self->enqueue(std::move(notification));
                             });
        setStarted(true);
    }

    void stop(bool clearPending) {
        sourceObservation_.cancel();
        setStarted(false);
        if (clearPending) pending_.clear();
        activeNotification = std::nullopt;
    }

    // One more pause until the token is cancelled or dropped. Cancelling twice counts once.
    platform::AnyCancellable pause() {
        setPausedCount(pausedCount_ + 1);
        std::weak_ptr<InAppNotificationsDisplayManager> weak = this->shared_from_this();
        return platform::AnyCancellable([weak] {
            if (auto self = weak.lock())
                self->setPausedCount(std::max<std::int64_t>(self->pausedCount_ - 1, 0));
        });
    }

    // Paused as soon as the condition says true; resumes once it has said false for half a second.
    // Exactly one token is held while the condition holds, taken before the previous one goes, so a
    // true after a true never lets the queue run in between.
    platform::AnyCancellable pause(platform::AnyPublisher<bool> condition) {
        std::weak_ptr<InAppNotificationsDisplayManager> weak = this->shared_from_this();
        auto held = std::make_shared<std::optional<platform::AnyCancellable>>();
        auto chain = std::move(condition) | platform::map([](bool paused) {
                         if (paused) return platform::Just<bool>(true) | platform::eraseToAnyPublisher();
                         return platform::Just<bool>(false) |
                                platform::delay(resumeDelay, platform::Scheduler::main()) |
                                platform::eraseToAnyPublisher();
                     }) |
                     platform::switchToLatest() | platform::sink([weak, held](bool paused) {
                         std::optional<platform::AnyCancellable> next;
                         if (paused) {
                             if (auto self = weak.lock()) next = self->pause();
                         }
                         std::swap(*held, next);  // the token before goes when `next` does
                     });
        return platform::AnyCancellable(
            [chain = std::make_shared<platform::AnyCancellable>(std::move(chain)), held] {
                chain->cancel();
                held->reset();
            });
    }

    // An announcement. Dropped when its id is waiting or on screen already.
    void enqueue(N notification) {
        const std::string id = notification.id();
        if (std::any_of(pending_.begin(), pending_.end(), [&](const N& n) { return n.id() == id; })) return;
        if (auto active = activeNotification.value(); active && active->id() == id) return;
        pending_.push_back(std::move(notification));
        showNextIfPossible();
    }

    // The owner's word that the notification of this id is done or no longer wanted: the active one
    // clears and the next follows half a second later; a waiting one is withdrawn.
    void finish(const std::string& id) {
        if (auto active = activeNotification.value(); active && active->id() == id) {
            activeNotification = std::nullopt;
            scheduleShowNext();
            return;
        }
        std::erase_if(pending_, [&](const N& n) { return n.id() == id; });
    }

    void scheduleShowNext() {
        platform::DispatchQueue::main()->asyncAfter(
            nextDelay, [self = this->shared_from_this()] { self->showNextIfPossible(); });
    }

    // Makes the best waiting notification active: highest priority, the longest-waiting among equals.
    // An active notification is never replaced.
    void showNextIfPossible() {
        if (isPaused() || activeNotification.value() || pending_.empty()) return;
        auto best = pending_.begin();
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (best->priority() < it->priority()) best = it;
        }
        N chosen = std::move(*best);
        pending_.erase(best);
        activeNotification = std::move(chosen);
    }

private:
    bool started_ = false;
    std::int64_t pausedCount_ = 0;
    std::vector<N> pending_;
    std::shared_ptr<InAppNotificationSource<N>> source_;
    platform::AnyCancellable sourceObservation_;
};

}  // namespace mirevan
