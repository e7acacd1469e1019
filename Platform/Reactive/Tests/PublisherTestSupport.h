#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include <Reactive/Publishers.h>

namespace platform::test {

// A subscriber that records what it gets and asks for values only when told.
template <class T, class E>
class RecordingSubscriber : public Subscriber<T, E> {
public:
    explicit RecordingSubscriber(Demand initial = Demand::unlimited(), Demand perValue = Demand::none())
        : initial_(initial), perValue_(perValue) {}

    void receiveSubscription(std::shared_ptr<Subscription> subscription) override {
        subscription_ = subscription;
        if (!initial_.isNone()) subscription->request(initial_);
    }
    Demand receive(T value) override {
        values.push_back(std::move(value));
        return perValue_;
    }
    void receiveCompletion(Completion<E> completion) override {
        completions.push_back(completion.isFinished() ? "finished" : "failure");
        if constexpr (!std::is_same_v<E, Never>) {
            if (completion.isFailure()) errors.push_back(completion.error());
        }
        subscription_.reset();
    }

    void request(Demand demand) { subscription_->request(demand); }
    void cancel() {
        if (auto s = std::move(subscription_)) s->cancel();
    }

    std::vector<T> values;
    std::vector<std::string> completions;
    std::vector<E> errors;

private:
    Demand initial_;
    Demand perValue_;
    std::shared_ptr<Subscription> subscription_;
};

// Owns a recording subscriber and cancels its subscription when it goes, so no chain outlives a test.
template <class T, class E>
class Recording {
public:
    explicit Recording(std::shared_ptr<RecordingSubscriber<T, E>> subscriber)
        : subscriber_(std::move(subscriber)) {}
    Recording(Recording&&) = default;
    ~Recording() {
        if (subscriber_) subscriber_->cancel();
    }
    RecordingSubscriber<T, E>* operator->() const { return subscriber_.get(); }

private:
    std::shared_ptr<RecordingSubscriber<T, E>> subscriber_;
};

template <Publisher P>
auto record(const P& publisher, Demand initial = Demand::unlimited(), Demand perValue = Demand::none()) {
    using T = typename P::Output;
    using E = typename P::Failure;
    auto subscriber = std::make_shared<RecordingSubscriber<T, E>>(initial, perValue);
    publisher.subscribe(subscriber);
    return Recording<T, E>(subscriber);
}

// An error type for typed failures in tests.
struct TestError {
    int code = 0;
    bool operator==(const TestError&) const = default;
};

}  // namespace platform::test
