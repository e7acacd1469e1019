#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <Reactive/Subscriber.h>

namespace platform::detail {

// The shared state of a subject: its subscribers, each with its own demand, and its completion.
// Sending is allowed from any thread and delivers synchronously on the sending thread. With
// `keepsCurrent`, a subscriber that had no demand when a value came gets the latest value as soon
// as it asks (the current-value subject's behaviour); otherwise such values are dropped for it.
template <class T, class E>
class SubjectCore : public std::enable_shared_from_this<SubjectCore<T, E>> {
public:
    explicit SubjectCore(std::optional<T> current) : current_(std::move(current)) {}

    void subscribe(SubscriberPtr<T, E> subscriber) {
        auto conduit = std::make_shared<Conduit>(this->weak_from_this(), subscriber, current_.has_value());
        std::optional<Completion<E>> completion;
        {
            std::lock_guard lock(mutex_);
            completion = completion_;
            if (!completion) {
                auto next = std::make_shared<Conduits>(conduits_ ? *conduits_ : Conduits{});
                next->push_back(conduit);
                conduits_ = std::move(next);
            }
        }
        subscriber->receiveSubscription(conduit);
        if (completion) conduit->complete(*completion);
    }

    void send(T value) {
        std::shared_ptr<const Conduits> conduits;
        {
            std::lock_guard lock(mutex_);
            if (completion_) return;
            if (current_) current_ = value;
            conduits = conduits_;
        }
        if (conduits) {
            for (auto& conduit : *conduits) conduit->offer(value);
        }
    }

    void send(Completion<E> completion) {
        std::shared_ptr<const Conduits> conduits;
        {
            std::lock_guard lock(mutex_);
            if (completion_) return;
            completion_ = completion;
            conduits.swap(conduits_);
        }
        if (conduits) {
            for (auto& conduit : *conduits) conduit->complete(completion);
        }
    }

    std::optional<T> current() const {
        std::lock_guard lock(mutex_);
        return current_;
    }
    // Replaces the current value without sending it.
    void setCurrent(T value) {
        std::lock_guard lock(mutex_);
        current_ = std::move(value);
    }
    std::size_t subscriberCount() const {
        std::lock_guard lock(mutex_);
        return conduits_ ? conduits_->size() : 0;
    }

private:
    struct Conduit : Subscription, std::enable_shared_from_this<Conduit> {
        Conduit(std::weak_ptr<SubjectCore> core, SubscriberPtr<T, E> subscriber, bool keepsCurrent)
            : core(std::move(core)),
              subscriber(std::move(subscriber)),
              keepsCurrent(keepsCurrent),
              owed(keepsCurrent) {}

        void offer(const T& value) {
            SubscriberPtr<T, E> target;
            {
                std::lock_guard lock(mutex);
                if (!subscriber) return;
                if (demand.isNone()) {
                    owed = keepsCurrent;
                    return;
                }
                demand -= 1;
                owed = false;
                target = subscriber;
            }
            Demand more = Demand::none();
            {
                // One value at a time per subscriber, even when several threads send at once.
                std::lock_guard delivering(deliveryMutex);
                more = target->receive(value);
            }
            if (!more.isNone()) {
                std::lock_guard lock(mutex);
                demand += more;
            }
        }

        void request(Demand more) override {
            {
                std::lock_guard lock(mutex);
                if (!subscriber) return;
                demand += more;
                if (!owed || demand.isNone()) return;
            }
            // A current-value subject owes the latest value to a subscriber that asked late.
            auto strong = core.lock();
            if (!strong) return;
            if (auto value = strong->current()) offer(*value);
        }

        void cancel() override {
            SubscriberPtr<T, E> released;
            {
                std::lock_guard lock(mutex);
                released = std::move(subscriber);
            }
            if (auto strong = core.lock()) strong->remove(this);
        }

        void complete(const Completion<E>& completion) {
            SubscriberPtr<T, E> target;
            {
                std::lock_guard lock(mutex);
                target = std::move(subscriber);
            }
            if (target) {
                std::lock_guard delivering(deliveryMutex);
                target->receiveCompletion(completion);
            }
        }

        std::recursive_mutex deliveryMutex;  // recursive: a handler may send to the same subject
        std::mutex mutex;
        std::weak_ptr<SubjectCore> core;
        SubscriberPtr<T, E> subscriber;
        Demand demand = Demand::none();
        const bool keepsCurrent;
        bool owed;
    };

    void remove(const Conduit* conduit) {
        std::shared_ptr<const Conduits> previous;
        std::lock_guard lock(mutex_);
        if (!conduits_) return;
        auto next = std::make_shared<Conduits>(*conduits_);
        std::erase_if(*next, [&](const auto& c) { return c.get() == conduit; });
        previous = std::move(conduits_);
        conduits_ = std::move(next);
    }

    mutable std::mutex mutex_;
    std::optional<T> current_;
    std::optional<Completion<E>> completion_;
    // Copied on change, so a send walks a snapshot without holding the lock.
    using Conduits = std::vector<std::shared_ptr<Conduit>>;
    std::shared_ptr<const Conduits> conduits_;
};

}  // namespace platform::detail
