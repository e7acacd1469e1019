#pragma once

#include <memory>

#include <Reactive/Detail/SubjectCore.h>
#include <Reactive/Never.h>

namespace platform {

// A subject that holds a current value: each subscriber gets it first, then every sent value. A
// subscriber without demand when values come gets only the latest one once it asks. Send from any
// thread. Copies are handles to the same subject.
template <class T, class E = Never>
class CurrentValueSubject {
public:
    using Output = T;
    using Failure = E;

    explicit CurrentValueSubject(T value)
        : core_(std::make_shared<detail::SubjectCore<T, E>>(std::move(value))) {}

    T value() const { return *core_->current(); }
    // Sending and setting are the same: the value becomes current and is delivered.
    void send(T value) const { core_->send(std::move(value)); }
    void setValue(T value) const { core_->send(std::move(value)); }
    void send(Completion<E> completion) const { core_->send(std::move(completion)); }

    void subscribe(SubscriberPtr<T, E> subscriber) const { core_->subscribe(std::move(subscriber)); }
    std::size_t subscriberCount() const { return core_->subscriberCount(); }

private:
    std::shared_ptr<detail::SubjectCore<T, E>> core_;
};

}  // namespace platform
