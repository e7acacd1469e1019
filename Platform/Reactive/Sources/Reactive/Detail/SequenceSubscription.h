#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <Reactive/Subscriber.h>

namespace platform::detail {

// Sends a fixed list of values as demand allows, then the completion.
template <class T, class E>
class SequenceSubscription : public Subscription,
                             public std::enable_shared_from_this<SequenceSubscription<T, E>> {
public:
    SequenceSubscription(SubscriberPtr<T, E> subscriber, std::vector<T> values, Completion<E> completion)
        : subscriber_(std::move(subscriber)),
          values_(std::move(values)),
          completion_(std::move(completion)) {}

    void start() {
        auto subscriber = subscriber_;
        subscriber->receiveSubscription(this->shared_from_this());
        if (values_.empty()) {
            // Nothing to wait for: complete without demand, as the platform does.
            request(Demand::none());
        }
    }

    void request(Demand demand) override {
        std::unique_lock lock(mutex_);
        demand_ += demand;
        if (draining_) return;  // a value is being delivered; the loop below picks the demand up
        draining_ = true;
        while (subscriber_) {
            if (next_ == values_.size()) {
                auto subscriber = std::move(subscriber_);
                lock.unlock();
                subscriber->receiveCompletion(completion_);
                return;
            }
            if (demand_.isNone()) break;
            demand_ -= 1;
            auto subscriber = subscriber_;
            T value = values_[next_++];
            lock.unlock();
            Demand more = subscriber->receive(std::move(value));
            lock.lock();
            demand_ += more;
        }
        draining_ = false;
    }

    void cancel() override {
        SubscriberPtr<T, E> released;
        std::lock_guard lock(mutex_);
        released = std::move(subscriber_);
    }

private:
    std::mutex mutex_;
    SubscriberPtr<T, E> subscriber_;
    std::vector<T> values_;
    Completion<E> completion_;
    std::size_t next_ = 0;
    Demand demand_ = Demand::none();
    bool draining_ = false;
};

template <class T, class E>
void deliverSequence(SubscriberPtr<T, E> subscriber, std::vector<T> values, Completion<E> completion) {
    std::make_shared<SequenceSubscription<T, E>>(std::move(subscriber), std::move(values),
                                                 std::move(completion))
        ->start();
}

}  // namespace platform::detail
