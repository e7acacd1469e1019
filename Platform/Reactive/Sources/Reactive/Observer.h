#pragma once

#include <functional>
#include <memory>
#include <utility>

#include <Reactive/Event.h>

namespace platform {

// The sending end of a signal, or the receiving end of an observation: it hands events to its
// action. Copies share the action.
template <class V, class E>
class Observer {
public:
    using Action = std::function<void(Event<V, E>)>;

    Observer() = default;
    explicit Observer(Action action) : action_(std::make_shared<const Action>(std::move(action))) {}

    void send(Event<V, E> event) const {
        if (action_) (*action_)(std::move(event));
    }
    void send(V value) const { send(Event<V, E>::value(std::move(value))); }
    void sendFailed(E error) const { send(Event<V, E>::failed(std::move(error))); }
    void sendCompleted() const { send(Event<V, E>::completed()); }
    void sendInterrupted() const { send(Event<V, E>::interrupted()); }

private:
    std::shared_ptr<const Action> action_;
};

}  // namespace platform
