#pragma once

#include <memory>

#include <Reactive/Detail/SubjectCore.h>
#include <Reactive/Never.h>

namespace platform {

// A hot publisher that hands each sent value to the subscribers that have demand for it, at once
// and on the sending thread. Send from any thread. Copies are handles to the same subject.
template <class T, class E = Never>
class PassthroughSubject {
public:
    using Output = T;
    using Failure = E;

    PassthroughSubject() : core_(std::make_shared<detail::SubjectCore<T, E>>(std::nullopt)) {}

    void send(T value) const { core_->send(std::move(value)); }
    void send() const requires std::same_as<T, Void> { core_->send(Void{}); }
    // Ends the subject; later values are ignored and later subscribers get this completion at once.
    void send(Completion<E> completion) const { core_->send(std::move(completion)); }

    void subscribe(SubscriberPtr<T, E> subscriber) const { core_->subscribe(std::move(subscriber)); }
    std::size_t subscriberCount() const { return core_->subscriberCount(); }

private:
    std::shared_ptr<detail::SubjectCore<T, E>> core_;
};

}  // namespace platform
