#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include <Reactive/Detail/EventTransforms.h>
#include <Reactive/Detail/SignalCore.h>
#include <Reactive/Disposable.h>
#include <Reactive/Lifetime.h>

namespace platform {

// A hot stream of events: observers see what is sent while they observe, nothing from before. Make
// one with pipe(): the observer it returns sends into the signal, from any thread. Operators are
// member functions: `signal.map(f).filter(g).observeValues(h)`.
template <class V, class E = Never>
class Signal {
public:
    using Value = V;
    using Error = E;

    static std::pair<Signal, Observer<V, E>> pipe() {
        auto core = std::make_shared<detail::SignalCore<V, E>>();
        Observer<V, E> input([core](Event<V, E> event) { core->send(std::move(event)); });
        return {Signal(core), input};
    }

    DisposablePtr observe(Observer<V, E> observer) const { return core_->observe(std::move(observer)); }
    DisposablePtr observe(std::function<void(Event<V, E>)> action) const {
        return observe(Observer<V, E>(std::move(action)));
    }
    DisposablePtr observeValues(std::function<void(V)> action) const {
        return observe([action = std::move(action)](Event<V, E> event) {
            if (event.isValue()) action(std::move(event.get()));
        });
    }
    DisposablePtr observeFailed(std::function<void(E)> action) const {
        return observe([action = std::move(action)](Event<V, E> event) {
            if (event.kind() == Event<V, E>::Kind::failed) action(event.error());
        });
    }
    DisposablePtr observeCompleted(std::function<void()> action) const {
        return observeKind(Event<V, E>::Kind::completed, std::move(action));
    }
    DisposablePtr observeInterrupted(std::function<void()> action) const {
        return observeKind(Event<V, E>::Kind::interrupted, std::move(action));
    }

    // Ended when the signal terminates.
    Lifetime lifetime() const { return Lifetime(core_->lifetime()); }

    template <class F>
    auto map(F transform) const {
        using U = std::decay_t<std::invoke_result_t<F&, V>>;
        return lift(detail::mapEvents<V, E>(std::function<U(V)>(std::move(transform))));
    }
    template <class F>
    Signal filter(F predicate) const {
        return lift(detail::filterEvents<V, E>(std::function<bool(const V&)>(std::move(predicate))));
    }
    template <class F>
    auto compactMap(F transform) const {
        using R = std::decay_t<std::invoke_result_t<F&, V>>;
        return lift(detail::compactMapEvents<V, E>(std::function<R(V)>(std::move(transform))));
    }
    template <class F>
    Signal skipRepeats(F isEquivalent) const {
        return lift(detail::skipRepeatsEvents<V, E>(
            std::function<bool(const V&, const V&)>(std::move(isEquivalent))));
    }
    Signal skipRepeats() const {
        return skipRepeats([](const V& a, const V& b) { return a == b; });
    }
    Signal take(std::size_t count) const { return lift(detail::takeEvents<V, E>(count)); }
    Signal observeOn(SchedulerPtr scheduler) const {
        return lift(detail::observeOnEvents<V, E>(std::move(scheduler)));
    }

    // A new signal fed by this one through the action that `make` builds around the new signal's
    // input. The observation ends when the new signal terminates.
    // A new signal fed by this one through the action that `make` (an EventMaker) builds around the
    // new signal's input. The observation ends when the new signal terminates.
    template <class Make>
    Signal<typename Make::Value, typename Make::Error> lift(Make make) const {
        auto [signal, input] = Signal<typename Make::Value, typename Make::Error>::pipe();
        auto observation = observe(Observer<V, E>(make(input)));
        signal.lifetime() += observation;
        return signal;
    }

private:
    template <class, class>
    friend class Signal;
    template <class, class>
    friend class SignalProducer;

    explicit Signal(std::shared_ptr<detail::SignalCore<V, E>> core) : core_(std::move(core)) {}

    DisposablePtr observeKind(typename Event<V, E>::Kind kind, std::function<void()> action) const {
        return observe([kind, action = std::move(action)](Event<V, E> event) {
            if (event.kind() == kind) action();
        });
    }

    std::shared_ptr<detail::SignalCore<V, E>> core_;
};

}  // namespace platform
