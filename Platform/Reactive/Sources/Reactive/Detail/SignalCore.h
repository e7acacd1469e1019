#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <Reactive/CompositeDisposable.h>
#include <Reactive/Observer.h>

namespace platform::detail {

// Ending a signal's lifetime disposes its upstream runs, whose events flow back into signals that
// may be delivering on this thread. So lifetimes that end during a delivery are ended once the
// outermost delivery on the thread is over, when no signal's delivery lock is held: a run and its
// consumer never wait for each other's lock.
class DeliveryScope {
public:
    DeliveryScope() { ++state().depth; }
    ~DeliveryScope() {
        auto& thread = state();
        if (--thread.depth > 0) return;
        ++thread.depth;  // what the ended lifetimes send is delivered inside this scope's drain
        while (thread.ending && !thread.ending->empty()) {
            auto lifetime = std::move(thread.ending->front());
            thread.ending->erase(thread.ending->begin());
            lifetime->dispose();
        }
        delete std::exchange(thread.ending, nullptr);
        --thread.depth;
    }
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

    void endAfterDelivery(std::shared_ptr<CompositeDisposable> lifetime) {
        auto& thread = state();
        if (!thread.ending) thread.ending = new std::vector<std::shared_ptr<CompositeDisposable>>();
        thread.ending->push_back(std::move(lifetime));
    }

private:
    // Nothing to destroy at thread exit: objects destroyed after the thread's own (statics at exit,
    // other thread-locals) still deliver their last events. The list exists only while a delivery
    // ends lifetimes.
    struct ThreadState {
        int depth = 0;
        std::vector<std::shared_ptr<CompositeDisposable>>* ending = nullptr;
    };
    static ThreadState& state() {
        static constinit thread_local ThreadState value;
        return value;
    }
};

// The engine of a signal: its observers and its lifetime. Events may be sent from any thread; they
// are delivered one at a time, in the order sent, to the observers present when the event is
// delivered. The first terminal event removes every observer and ends the lifetime, after which
// events are ignored and a new observer is told `interrupted` at once.
template <class V, class E>
class SignalCore : public std::enable_shared_from_this<SignalCore<V, E>> {
public:
    SignalCore() : lifetime_(CompositeDisposable::make()) {}

    void send(Event<V, E> event) {
        const bool terminating = event.isTerminating();
        {
            DeliveryScope scope;
            std::lock_guard delivering(sendMutex_);
            std::shared_ptr<const Observers> observers;
            {
                std::lock_guard lock(mutex_);
                if (terminated_) return;
                if (terminating) {
                    terminated_ = true;
                    observers = std::move(observers_);
                    observers_.reset();
                } else {
                    observers = observers_;
                }
            }
            if (observers) {
                for (const auto& entry : *observers) entry.observer.send(event);
            }
            if (terminating) scope.endAfterDelivery(lifetime_);
        }
    }

    DisposablePtr observe(Observer<V, E> observer) {
        std::uint64_t id;
        {
            std::lock_guard lock(mutex_);
            if (!terminated_) {
                id = ++lastId_;
                auto next = std::make_shared<Observers>(observers_ ? *observers_ : Observers{});
                next->push_back({id, std::move(observer)});
                observers_ = std::move(next);
            } else {
                id = 0;
            }
        }
        if (id == 0) {
            observer.sendInterrupted();
            return AnyDisposable::make();
        }
        std::weak_ptr<SignalCore> weak = this->weak_from_this();
        return AnyDisposable::make([weak, id] {
            if (auto self = weak.lock()) self->remove(id);
        });
    }

    const std::shared_ptr<CompositeDisposable>& lifetime() const { return lifetime_; }
    bool isTerminated() const {
        std::lock_guard lock(mutex_);
        return terminated_;
    }

private:
    struct Entry {
        std::uint64_t id;
        Observer<V, E> observer;
    };
    using Observers = std::vector<Entry>;

    void remove(std::uint64_t id) {
        std::shared_ptr<const Observers> previous;
        std::lock_guard lock(mutex_);
        if (!observers_) return;
        auto next = std::make_shared<Observers>(*observers_);
        next->erase(std::remove_if(next->begin(), next->end(), [id](const Entry& e) { return e.id == id; }),
                    next->end());
        previous = std::move(observers_);
        observers_ = std::move(next);
    }

    std::recursive_mutex sendMutex_;  // recursive: an observer may send to the signal it observes
    mutable std::mutex mutex_;
    std::shared_ptr<const Observers> observers_;
    std::shared_ptr<CompositeDisposable> lifetime_;
    std::uint64_t lastId_ = 0;
    bool terminated_ = false;
};

}  // namespace platform::detail
