#pragma once

// The longer SignalProducer operators, defined out of the class.

#include <deque>
#include <limits>
#include <mutex>
#include <optional>

#include <Reactive/CompositeDisposable.h>
#include <Reactive/SignalProducer.h>

namespace platform {

template <class V, class E>
SignalProducer<V, E> SignalProducer<V, E>::delay(double seconds, SchedulerPtr scheduler) const {
    auto self = *this;
    return SignalProducer([self, seconds, scheduler](Observer<V, E> down, Lifetime lifetime) {
        auto timers = CompositeDisposable::make();
        lifetime += timers;
        lifetime += self.start([down, seconds, scheduler, timers](Event<V, E> event) {
            if (event.kind() == Event<V, E>::Kind::failed || event.kind() == Event<V, E>::Kind::interrupted) {
                down.send(std::move(event));
                return;
            }
            auto handle = std::make_shared<DisposablePtr>();
            auto timer =
                scheduler->scheduleAfter(seconds, [down, event = std::move(event), handle]() mutable {
                    if (auto h = *handle) h->dispose();  // forget the fired timer
                    down.send(std::move(event));
                });
            *handle = timers->add([timer] { timer->cancel(); });
        });
    });
}

namespace detail {

// The state of one started flatMap.
template <class U, class E>
struct FlattenState {
    explicit FlattenState(FlattenStrategy strategy) : strategy(strategy) {}

    std::mutex mutex;
    FlattenStrategy strategy;
    std::size_t active = 0;
    bool outerCompleted = false;
    std::uint64_t generation = 0;
    std::deque<SignalProducer<U, E>> waiting;
    std::shared_ptr<CompositeDisposable> inners = CompositeDisposable::make();
    std::shared_ptr<SerialDisposable> latest = SerialDisposable::make();

    void startInner(SignalProducer<U, E> inner, Observer<U, E> down, std::shared_ptr<FlattenState> self) {
        std::uint64_t id;
        {
            std::lock_guard lock(mutex);
            id = ++generation;
            if (strategy == FlattenStrategy::latest) {
                active = 1;
            } else {
                ++active;
            }
        }
        // A merged or concatenated run leaves the composite when it ends, so long runs do not pile up.
        auto slot = SerialDisposable::make();
        auto handle = strategy == FlattenStrategy::latest ? AnyDisposable::make() : inners->add(slot);
        std::weak_ptr<FlattenState> weak = self;
        auto run = inner.start([weak, down, id, handle](Event<U, E> event) {
            if (event.isTerminating()) handle->dispose();
            auto state = weak.lock();
            if (!state) return;
            switch (event.kind()) {
                case Event<U, E>::Kind::value:
                    if (state->isCurrent(id)) down.send(std::move(event));
                    break;
                case Event<U, E>::Kind::failed:
                    down.send(std::move(event));
                    break;
                case Event<U, E>::Kind::interrupted:
                    if (state->isCurrent(id)) down.sendInterrupted();
                    break;
                case Event<U, E>::Kind::completed:
                    state->innerCompleted(id, down, state);
                    break;
            }
        });
        if (strategy == FlattenStrategy::latest) {
            latest->setInner(run);
        } else {
            slot->setInner(run);
        }
    }

    bool isCurrent(std::uint64_t id) {
        std::lock_guard lock(mutex);
        return strategy != FlattenStrategy::latest || id == generation;
    }

    void innerCompleted(std::uint64_t id, Observer<U, E> down, std::shared_ptr<FlattenState> self) {
        std::optional<SignalProducer<U, E>> next;
        bool done = false;
        {
            std::lock_guard lock(mutex);
            if (strategy == FlattenStrategy::latest && id != generation) return;
            --active;
            if (!waiting.empty()) {
                next.emplace(std::move(waiting.front()));
                waiting.pop_front();
            } else {
                done = outerCompleted && active == 0;
            }
        }
        if (next) {
            startInner(std::move(*next), down, self);
        } else if (done) {
            down.sendCompleted();
        }
    }

    void outerValue(SignalProducer<U, E> inner, Observer<U, E> down, std::shared_ptr<FlattenState> self) {
        {
            std::lock_guard lock(mutex);
            if (strategy == FlattenStrategy::concat && active > 0) {
                waiting.push_back(std::move(inner));
                return;
            }
        }
        startInner(std::move(inner), down, self);
    }

    void outerDone(Observer<U, E> down) {
        bool done;
        {
            std::lock_guard lock(mutex);
            outerCompleted = true;
            done = active == 0 && waiting.empty();
        }
        if (done) down.sendCompleted();
    }
};

}  // namespace detail

template <class V, class E>
template <class F>
auto SignalProducer<V, E>::flatMap(FlattenStrategy strategy, F transform) const {
    using Inner = std::decay_t<std::invoke_result_t<F&, V>>;
    using U = typename Inner::Value;
    static_assert(std::is_same_v<typename Inner::Error, E>, "inner producers must share the error type");
    auto self = *this;
    return SignalProducer<U, E>([self, strategy, transform](Observer<U, E> down, Lifetime lifetime) {
        auto state = std::make_shared<detail::FlattenState<U, E>>(strategy);
        lifetime += state->inners;
        lifetime += state->latest;
        lifetime.observeEnded([state] {});  // keeps the state for as long as the run
        lifetime += self.start([state, down, transform](Event<V, E> event) {
            switch (event.kind()) {
                case Event<V, E>::Kind::value:
                    state->outerValue(transform(std::move(event.get())), down, state);
                    break;
                case Event<V, E>::Kind::completed:
                    state->outerDone(down);
                    break;
                default:
                    down.send(event.template terminal<U>());
                    break;
            }
        });
    });
}

template <class V, class E>
template <class F>
auto SignalProducer<V, E>::flatMapError(F handler) const {
    using Recovery = std::decay_t<std::invoke_result_t<F&, const E&>>;
    using E2 = typename Recovery::Error;
    static_assert(std::is_same_v<typename Recovery::Value, V>,
                  "the recovery producer must send the same values");
    auto self = *this;
    return SignalProducer<V, E2>([self, handler](Observer<V, E2> down, Lifetime lifetime) {
        auto recovery = SerialDisposable::make();
        lifetime += recovery;
        lifetime += self.start([down, handler, recovery](Event<V, E> event) {
            switch (event.kind()) {
                case Event<V, E>::Kind::value:
                    down.send(std::move(event.get()));
                    break;
                case Event<V, E>::Kind::failed:
                    if constexpr (!std::is_same_v<E, Never>)
                        recovery->setInner(handler(event.error()).start(down));
                    break;
                case Event<V, E>::Kind::completed:
                    down.sendCompleted();
                    break;
                case Event<V, E>::Kind::interrupted:
                    down.sendInterrupted();
                    break;
            }
        });
    });
}

template <class V, class E>
template <class U>
SignalProducer<U, E> SignalProducer<V, E>::then(SignalProducer<U, E> next) const {
    auto self = *this;
    return SignalProducer<U, E>([self, next](Observer<U, E> down, Lifetime lifetime) {
        auto following = SerialDisposable::make();
        lifetime += following;
        lifetime += self.start([down, next, following](Event<V, E> event) {
            if (event.isValue()) return;
            if (event.kind() == Event<V, E>::Kind::completed) {
                following->setInner(next.start(down));
            } else {
                down.send(event.template terminal<U>());
            }
        });
    });
}

template <class V, class E>
SignalProducer<V, E> SignalProducer<V, E>::retry(std::size_t count) const {
    auto self = *this;
    return SignalProducer([self, count](Observer<V, E> down, Lifetime lifetime) {
        auto current = SerialDisposable::make();
        lifetime += current;
        auto attempt = std::make_shared<std::function<void(std::size_t)>>();
        std::weak_ptr<std::function<void(std::size_t)>> weakAttempt = attempt;
        *attempt = [self, down, current, weakAttempt](std::size_t left) {
            current->setInner(self.start([down, left, weakAttempt](Event<V, E> event) {
                if (event.kind() == Event<V, E>::Kind::failed && left > 0) {
                    if (auto again = weakAttempt.lock()) (*again)(left - 1);
                    return;
                }
                down.send(std::move(event));
            }));
        };
        lifetime.observeEnded([attempt] {});  // the attempts live as long as the run
        (*attempt)(count);
    });
}

namespace detail {

// The shared run of a replayed producer: what it has sent so far and who is listening. The run
// holds it while it works, and every copy of the producer holds it, so a result reaches later
// observers even when the caller has let go of the producer. It holds nothing of the run, so once
// the run has ended (or dropped its observer) nothing keeps it but the producer.
template <class V, class E>
struct ReplayState {
    std::recursive_mutex mutex;  // also held while replaying, so live events wait their turn
    std::size_t capacity;
    std::deque<V> buffer;
    std::optional<Event<V, E>> terminal;
    std::vector<std::pair<std::uint64_t, Observer<V, E>>> observers;
    std::uint64_t lastId = 0;
    bool started = false;

    explicit ReplayState(std::size_t capacity) : capacity(capacity) {}

    void receive(Event<V, E> event) {
        std::lock_guard lock(mutex);
        if (terminal) return;
        if (event.isValue()) {
            if (capacity > 0) {
                buffer.push_back(event.get());
                if (buffer.size() > capacity) buffer.pop_front();
            }
            for (auto& [_, observer] : observers) observer.send(event);
        } else {
            terminal = event;
            auto observers = std::move(this->observers);
            this->observers.clear();
            for (auto& [_, observer] : observers) observer.send(event);
        }
    }
};

}  // namespace detail

template <class V, class E>
SignalProducer<V, E> SignalProducer<V, E>::replayLazily(std::size_t capacity) const {
    auto self = *this;
    auto state = std::make_shared<detail::ReplayState<V, E>>(capacity);
    return SignalProducer([self, state](Observer<V, E> down, Lifetime lifetime) {
        bool startUpstream = false;
        {
            std::lock_guard lock(state->mutex);
            for (const auto& v : state->buffer) down.send(v);
            if (state->terminal) {
                down.send(*state->terminal);
                return;
            }
            auto id = ++state->lastId;
            state->observers.emplace_back(id, down);
            std::weak_ptr<detail::ReplayState<V, E>> weak = state;
            lifetime.observeEnded([weak, id] {
                if (auto s = weak.lock()) {
                    std::lock_guard lock(s->mutex);
                    std::erase_if(s->observers, [id](const auto& entry) { return entry.first == id; });
                }
            });
            startUpstream = !std::exchange(state->started, true);
        }
        // Nobody disposes the shared run: observers that leave, or the producer going, do not
        // cancel work that others may still wait for.
        if (startUpstream) (void)self.start([state](Event<V, E> event) { state->receive(std::move(event)); });
    });
}

template <class V, class E>
SignalProducer<V, E> SignalProducer<V, E>::replay() const {
    auto replayed = replayLazily(std::numeric_limits<std::size_t>::max());
    (void)replayed.start();
    return replayed;
}

template <class V, class E>
SignalProducer<V, E> SignalProducer<V, E>::on(SignalHooks<V, E> hooks) const {
    auto self = *this;
    auto shared = std::make_shared<const SignalHooks<V, E>>(std::move(hooks));
    return SignalProducer([self, shared](Observer<V, E> down, Lifetime lifetime) {
        const auto& h = *shared;
        if (h.starting) h.starting();
        lifetime += self.start([shared, down](Event<V, E> event) {
            const auto& h = *shared;
            if (h.event) h.event(event);
            switch (event.kind()) {
                case Event<V, E>::Kind::value:
                    if (h.value) h.value(event.get());
                    break;
                case Event<V, E>::Kind::failed:
                    if constexpr (!std::is_same_v<E, Never>) {
                        if (h.failed) h.failed(event.error());
                    }
                    break;
                case Event<V, E>::Kind::completed:
                    if (h.completed) h.completed();
                    break;
                case Event<V, E>::Kind::interrupted:
                    if (h.interrupted) h.interrupted();
                    break;
            }
            if (event.isTerminating() && h.terminated) h.terminated();
            down.send(std::move(event));
        });
        if (h.disposed) lifetime.observeEnded(h.disposed);
        if (h.started) h.started();
    });
}

}  // namespace platform
