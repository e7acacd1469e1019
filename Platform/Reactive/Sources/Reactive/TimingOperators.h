#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include <Reactive/Detail/Lift.h>
#include <Reactive/Detail/OperatorNode.h>
#include <Reactive/Scheduler.h>

// Operators that move events to a scheduler or in time: receiveOn, subscribeOn, delay, debounce,
// throttle. Every delay is timed on the platform clock through the scheduler.

namespace platform {
namespace detail {

template <class T, class E>
class ReceiveOnNode : public OperatorNode<T, E, T, E> {
public:
    ReceiveOnNode(SubscriberPtr<T, E> downstream, SchedulerPtr scheduler)
        : OperatorNode<T, E, T, E>(std::move(downstream)), scheduler_(std::move(scheduler)) {}
    Demand receive(T value) override {
        auto self = std::static_pointer_cast<ReceiveOnNode>(this->shared_from_this());
        scheduler_->schedule([self, value = std::move(value)]() mutable {
            Demand more = self->send(std::move(value));
            if (!more.isNone()) {
                if (auto upstream = self->upstream()) upstream->request(more);
            }
        });
        return Demand::none();
    }
    void receiveCompletion(Completion<E> completion) override {
        auto self = std::static_pointer_cast<ReceiveOnNode>(this->shared_from_this());
        scheduler_->schedule([self, completion = std::move(completion)] { self->finish(completion); });
    }

private:
    SchedulerPtr scheduler_;
};

template <class T, class E>
class SubscribeOnNode : public OperatorNode<T, E, T, E> {
public:
    SubscribeOnNode(SubscriberPtr<T, E> downstream, SchedulerPtr scheduler)
        : OperatorNode<T, E, T, E>(std::move(downstream)), scheduler_(std::move(scheduler)) {}
    Demand receive(T value) override { return this->send(std::move(value)); }
    void receiveCompletion(Completion<E> completion) override { this->finish(std::move(completion)); }
    void request(Demand demand) override {
        auto self = std::static_pointer_cast<SubscribeOnNode>(this->shared_from_this());
        scheduler_->schedule([self, demand] { self->OperatorNode<T, E, T, E>::request(demand); });
    }
    void cancel() override {
        auto upstream = this->upstream();
        OperatorNode<T, E, T, E>::cancel();
        // The upstream hears of the cancel on the scheduler too; the chain is released here already.
        if (upstream) {
            auto scheduler = scheduler_;
            scheduler->schedule([upstream] { upstream->cancel(); });
        }
    }
    const SchedulerPtr& scheduler() const { return scheduler_; }

private:
    SchedulerPtr scheduler_;
};

// Keeps the timers of a node so that a cancel withdraws them all.
class TimerBag {
public:
    std::uint64_t reserve() {
        std::lock_guard lock(mutex_);
        return ++lastId_;
    }
    // Keeps a timer; one that comes after cancelAll() is cancelled at once.
    void put(std::uint64_t id, std::shared_ptr<Cancellable> timer) {
        {
            std::lock_guard lock(mutex_);
            if (!closed_) {
                timers_.emplace(id, std::move(timer));
                return;
            }
        }
        timer->cancel();
    }
    void remove(std::uint64_t id) {
        std::shared_ptr<Cancellable> removed;
        std::lock_guard lock(mutex_);
        if (auto it = timers_.find(id); it != timers_.end()) {
            removed = std::move(it->second);
            timers_.erase(it);
        }
    }
    void cancelAll() {
        std::unordered_map<std::uint64_t, std::shared_ptr<Cancellable>> timers;
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
            timers.swap(timers_);
        }
        for (auto& [_, timer] : timers) timer->cancel();
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::uint64_t, std::shared_ptr<Cancellable>> timers_;
    std::uint64_t lastId_ = 0;
    bool closed_ = false;
};

template <class T, class E>
class DelayNode : public OperatorNode<T, E, T, E> {
public:
    DelayNode(SubscriberPtr<T, E> downstream, double interval, SchedulerPtr scheduler)
        : OperatorNode<T, E, T, E>(std::move(downstream)),
          interval_(interval),
          scheduler_(std::move(scheduler)) {}
    Demand receive(T value) override {
        later([value = std::move(value)](DelayNode& self) mutable {
            Demand more = self.send(std::move(value));
            if (!more.isNone()) {
                if (auto upstream = self.upstream()) upstream->request(more);
            }
        });
        return Demand::none();
    }
    void receiveCompletion(Completion<E> completion) override {
        later([completion = std::move(completion)](DelayNode& self) { self.finish(completion); });
    }

protected:
    void releaseResources() override { timers_.cancelAll(); }

private:
    template <class F>
    void later(F action) {
        auto self = std::static_pointer_cast<DelayNode>(this->shared_from_this());
        auto id = timers_.reserve();
        auto timer = scheduler_->scheduleAfter(interval_, [self, id, action = std::move(action)]() mutable {
            self->timers_.remove(id);
            action(*self);
        });
        timers_.put(id, std::move(timer));
    }

    double interval_;
    SchedulerPtr scheduler_;
    TimerBag timers_;
};

// Holds back values until the upstream has been quiet for `dueTime` (debounce), or lets through at
// most one value per `interval` (throttle: the first value at once, then at each window's end the
// latest or the first value that came during it). A pending value is sent before the finish.
template <class T, class E>
class PaceNode : public OperatorNode<T, E, T, E> {
public:
    enum class Kind { debounce, throttleLatest, throttleFirst };

    PaceNode(SubscriberPtr<T, E> downstream, Kind kind, double interval, SchedulerPtr scheduler)
        : OperatorNode<T, E, T, E>(std::move(downstream)),
          kind_(kind),
          interval_(interval),
          scheduler_(std::move(scheduler)) {}

    Demand receive(T value) override {
        std::unique_lock lock(paceMutex_);
        if (kind_ == Kind::debounce) {
            pending_ = std::move(value);
            if (timer_) timer_->cancel();
            timer_ = startTimer(++generation_);
            return Demand::none();
        }
        if (!windowOpen_) {
            windowOpen_ = true;
            timer_ = startTimer(++generation_);
            lock.unlock();
            deliverOnScheduler(std::move(value));
            return Demand::none();
        }
        if (kind_ == Kind::throttleLatest || !pending_) pending_ = std::move(value);
        return Demand::none();
    }

    void receiveCompletion(Completion<E> completion) override {
        auto self = std::static_pointer_cast<PaceNode>(this->shared_from_this());
        scheduler_->schedule([self, completion = std::move(completion)] {
            std::optional<T> pending;
            {
                std::lock_guard lock(self->paceMutex_);
                pending.swap(self->pending_);
                ++self->generation_;
            }
            if (pending && completion.isFinished()) self->send(std::move(*pending));
            self->finish(completion);
        });
    }

protected:
    void releaseResources() override {
        std::shared_ptr<Cancellable> timer;
        {
            std::lock_guard lock(paceMutex_);
            timer.swap(timer_);
            pending_.reset();
            ++generation_;
        }
        if (timer) timer->cancel();
    }

private:
    std::shared_ptr<Cancellable> startTimer(std::uint64_t generation) {
        std::weak_ptr<PaceNode> weak = std::static_pointer_cast<PaceNode>(this->shared_from_this());
        return scheduler_->scheduleAfter(interval_, [weak, generation] {
            if (auto self = weak.lock()) self->timerFired(generation);
        });
    }

    void timerFired(std::uint64_t generation) {
        std::optional<T> value;
        {
            std::lock_guard lock(paceMutex_);
            if (generation != generation_) return;
            value.swap(pending_);
            if (kind_ == Kind::debounce) {
                timer_.reset();
            } else if (value) {
                timer_ = startTimer(++generation_);  // the value sent now opens the next window
            } else {
                windowOpen_ = false;
                timer_.reset();
            }
        }
        if (value) this->send(std::move(*value));
    }

    void deliverOnScheduler(T value) {
        auto self = std::static_pointer_cast<PaceNode>(this->shared_from_this());
        scheduler_->schedule([self, value = std::move(value)]() mutable { self->send(std::move(value)); });
    }

    std::mutex paceMutex_;
    const Kind kind_;
    const double interval_;
    SchedulerPtr scheduler_;
    std::optional<T> pending_;
    std::shared_ptr<Cancellable> timer_;
    std::uint64_t generation_ = 0;
    bool windowOpen_ = false;
};

}  // namespace detail

// Delivers values and the completion on `scheduler`, in order.
inline auto receiveOn(SchedulerPtr scheduler) {
    return makePipeOperator([scheduler = std::move(scheduler)](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        using E = typename P::Failure;
        return detail::lift<T, E>(std::move(upstream), [scheduler](SubscriberPtr<T, E> s) {
            return std::make_shared<detail::ReceiveOnNode<T, E>>(std::move(s), scheduler);
        });
    });
}

// Subscribes to the upstream, asks it for values and cancels it on `scheduler`.
inline auto subscribeOn(SchedulerPtr scheduler) {
    return makePipeOperator([scheduler = std::move(scheduler)](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        using E = typename P::Failure;
        return AnyPublisher<T, E>([upstream = std::move(upstream), scheduler](SubscriberPtr<T, E> s) {
            auto node = std::make_shared<detail::SubscribeOnNode<T, E>>(std::move(s), scheduler);
            scheduler->schedule([upstream, node] { upstream.subscribe(node); });
        });
    });
}

// Shifts every event, the completion included, by `seconds` on `scheduler`.
inline auto delay(double seconds, SchedulerPtr scheduler) {
    return makePipeOperator([seconds, scheduler = std::move(scheduler)](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        using E = typename P::Failure;
        return detail::lift<T, E>(std::move(upstream), [seconds, scheduler](SubscriberPtr<T, E> s) {
            return std::make_shared<detail::DelayNode<T, E>>(std::move(s), seconds, scheduler);
        });
    });
}

namespace detail {
template <class Kind>
auto pace(Kind kind, double seconds, SchedulerPtr scheduler) {
    return makePipeOperator([kind, seconds, scheduler = std::move(scheduler)](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        using E = typename P::Failure;
        return lift<T, E>(std::move(upstream), [kind, seconds, scheduler](SubscriberPtr<T, E> s) {
            return std::make_shared<PaceNode<T, E>>(
                std::move(s), static_cast<typename PaceNode<T, E>::Kind>(kind), seconds, scheduler);
        });
    });
}
enum class PaceKind { debounce, throttleLatest, throttleFirst };
}  // namespace detail

// Sends a value once `dueTime` seconds have passed without a newer one.
inline auto debounce(double dueTime, SchedulerPtr scheduler) {
    return detail::pace(detail::PaceKind::debounce, dueTime, std::move(scheduler));
}

// At most one value per `interval`: the first at once, then per window the latest (latest = true)
// or the first value that came during it.
inline auto throttle(double interval, SchedulerPtr scheduler, bool latest) {
    return detail::pace(latest ? detail::PaceKind::throttleLatest : detail::PaceKind::throttleFirst, interval,
                        std::move(scheduler));
}

}  // namespace platform
