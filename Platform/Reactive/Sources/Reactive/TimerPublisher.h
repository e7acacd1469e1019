#pragma once

#include <memory>
#include <mutex>

#include <Runtime/Clock.h>

#include <Reactive/AnyPublisher.h>
#include <Reactive/Scheduler.h>

namespace platform {
namespace detail {

// Ticks every `interval` seconds after subscription, on the scheduler, with the clock's wall time.
// Ticks are counted from the start, so slow handlers do not make the timer drift; a tick that finds
// no demand is dropped.
class TimerSubscription : public Subscription, public std::enable_shared_from_this<TimerSubscription> {
public:
    TimerSubscription(SubscriberPtr<double, Never> subscriber, double interval, SchedulerPtr scheduler)
        : subscriber_(std::move(subscriber)), interval_(interval), scheduler_(std::move(scheduler)) {}

    void start() {
        start_ = scheduler_->now();
        subscriber_->receiveSubscription(shared_from_this());
        scheduleNext();
    }
    void request(Demand demand) override {
        std::lock_guard lock(mutex_);
        demand_ += demand;
    }
    void cancel() override {
        std::shared_ptr<Cancellable> timer;
        SubscriberPtr<double, Never> subscriber;
        {
            std::lock_guard lock(mutex_);
            timer.swap(timer_);
            subscriber.swap(subscriber_);
        }
        if (timer) timer->cancel();
    }

private:
    void scheduleNext() {
        std::weak_ptr<TimerSubscription> weak = weak_from_this();
        std::lock_guard lock(mutex_);
        if (!subscriber_) return;
        double deadline = start_ + interval_ * static_cast<double>(++ticks_);
        timer_ = scheduler_->scheduleAfter(deadline - scheduler_->now(), [weak] {
            if (auto self = weak.lock()) self->tick();
        });
    }
    void tick() {
        SubscriberPtr<double, Never> subscriber;
        {
            std::lock_guard lock(mutex_);
            if (!subscriber_) return;
            if (!demand_.isNone()) {
                demand_ -= 1;
                subscriber = subscriber_;
            }
        }
        if (subscriber) {
            Demand more = subscriber->receive(Clock::shared()->now());
            request(more);
        }
        scheduleNext();
    }

    std::mutex mutex_;
    SubscriberPtr<double, Never> subscriber_;
    double interval_;
    SchedulerPtr scheduler_;
    std::shared_ptr<Cancellable> timer_;
    Demand demand_ = Demand::none();
    double start_ = 0;
    std::uint64_t ticks_ = 0;
};

}  // namespace detail

// A publisher that, for each subscriber, sends the wall time (seconds since 1970, from
// Clock::shared()) every `interval` seconds on `scheduler`, until cancelled. Never finishes.
inline AnyPublisher<double> timerPublisher(double interval, SchedulerPtr scheduler) {
    return AnyPublisher<double>([interval, scheduler](SubscriberPtr<double, Never> subscriber) {
        std::make_shared<detail::TimerSubscription>(std::move(subscriber), interval, scheduler)->start();
    });
}

}  // namespace platform
