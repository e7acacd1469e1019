#pragma once

#include <Reactive/PassthroughSubject.h>

namespace platform {

// Tells its subscribers that the object is about to change. Send from any thread.
class ObservableObjectPublisher {
public:
    using Output = Void;
    using Failure = Never;

    void send() const { subject_.send(Void{}); }
    void subscribe(SubscriberPtr<Void, Never> subscriber) const { subject_.subscribe(std::move(subscriber)); }

private:
    PassthroughSubject<Void> subject_;
};

// Base of objects whose changes views and other observers follow. Every Published field built with
// the object as owner sends objectWillChange before its value changes.
class ObservableObject {
public:
    virtual ~ObservableObject() = default;
    ObservableObjectPublisher objectWillChange;
};

}  // namespace platform
