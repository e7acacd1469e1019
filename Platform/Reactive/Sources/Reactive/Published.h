#pragma once

#include <mutex>
#include <utility>

#include <Reactive/AnyPublisher.h>
#include <Reactive/CancellableSet.h>
#include <Reactive/CurrentValueSubject.h>
#include <Reactive/ObservableObject.h>
#include <Reactive/Sink.h>

namespace platform {

// A field whose changes are published. Setting it first tells the owner's objectWillChange, then
// sends the new value to the field's publisher, and only then stores it: a subscriber that reads
// the field while handling the new value still sees the old one. The publisher starts with the
// current value.
template <class T>
class Published {
public:
    explicit Published(T initial) : subject_(initial), value_(std::move(initial)) {}
    Published(ObservableObject* owner, T initial)
        : owner_(owner), subject_(initial), value_(std::move(initial)) {}
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    T value() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    T operator*() const { return value(); }
    operator T() const { return value(); }

    void set(T newValue) {
        if (owner_) owner_->objectWillChange.send();
        subject_.send(newValue);
        std::lock_guard lock(mutex_);
        value_ = std::move(newValue);
    }
    Published& operator=(T newValue) {
        set(std::move(newValue));
        return *this;
    }

    // The current value, then every new one (before it is stored).
    AnyPublisher<T> publisher() const { return AnyPublisher<T>(subject_); }

    // Keeps a subscription that feeds this field for as long as the field lives.
    void keep(AnyCancellable subscription) { subscriptions_.insert(std::move(subscription)); }

private:
    ObservableObject* owner_ = nullptr;
    CurrentValueSubject<T> subject_;
    mutable std::mutex mutex_;
    T value_;
    CancellableSet subscriptions_;  // last: cancelled before the rest goes
};

// `publisher | assign(model.field)`: sets the field to every value, for as long as the field lives.
template <class T>
auto assign(Published<T>& target) {
    return makePipeOperator([&target](auto upstream) {
        static_assert(std::is_same_v<typename decltype(upstream)::Failure, Never>,
                      "only publishers that cannot fail");
        target.keep(subscribeSink(upstream, [&target](T value) { target.set(std::move(value)); }));
    });
}

}  // namespace platform
