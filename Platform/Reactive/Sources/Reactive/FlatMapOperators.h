#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <Reactive/AnyPublisher.h>
#include <Reactive/Detail/Lift.h>
#include <Reactive/Detail/OperatorNode.h>
#include <Reactive/MapOperators.h>
#include <Reactive/SequencePublisher.h>

// Operators that join publishers made from values: flatMap, switchToLatest and merge. Inner
// publishers are asked for unlimited values; their values go downstream as they come.

namespace platform {
namespace detail {

// Subscribes to the publisher of each upstream value; with `switching`, a new one cancels the
// previous one (switchToLatest), otherwise at most `maxPublishers` run at once (flatMap). Finishes
// when the upstream and every inner publisher have finished; the first failure ends everything.
template <class T, class E, class R, class F>
class FlatMapNode : public ClosureNode<T, E, typename R::Output, E, F> {
    using U = typename R::Output;
    using Base = ClosureNode<T, E, U, E, F>;

public:
    FlatMapNode(SubscriberPtr<U, E> downstream, F fn, std::optional<std::size_t> maxPublishers,
                bool switching)
        : Base(std::move(downstream), std::move(fn)), maxPublishers_(maxPublishers), switching_(switching) {}

    Demand receive(T value) override {
        auto fn = this->fn();
        if (!fn) return Demand::none();
        R inner = (*fn)(std::move(value));
        std::shared_ptr<Subscription> replaced;
        std::uint64_t id;
        {
            std::lock_guard lock(innerMutex_);
            id = ++lastId_;
            if (switching_) {
                for (auto& [_, subscription] : inners_) replaced = std::move(subscription);
                inners_.clear();
            }
            inners_.emplace(id, nullptr);
        }
        if (replaced) replaced->cancel();
        inner.subscribe(
            std::make_shared<Inner>(std::static_pointer_cast<FlatMapNode>(this->shared_from_this()), id));
        return Demand::none();
    }
    void receiveCompletion(Completion<E> completion) override {
        if (completion.isFailure()) {
            failAll(std::move(completion));
            return;
        }
        bool done;
        {
            std::lock_guard lock(innerMutex_);
            upstreamFinished_ = true;
            done = inners_.empty();
        }
        if (done) this->finish(Completion<E>::finished());
    }
    void request(Demand) override {
        bool first;
        {
            std::lock_guard lock(innerMutex_);
            first = !requested_;
            requested_ = true;
        }
        if (!first) return;
        if (auto upstream = this->upstream()) {
            upstream->request(maxPublishers_ ? Demand::max(*maxPublishers_) : Demand::unlimited());
        }
    }

protected:
    void releaseResources() override {
        Base::releaseResources();
        std::unordered_map<std::uint64_t, std::shared_ptr<Subscription>> inners;
        {
            std::lock_guard lock(innerMutex_);
            inners.swap(inners_);
        }
        for (auto& [_, subscription] : inners) {
            if (subscription) subscription->cancel();
        }
    }

private:
    struct Inner : Subscriber<U, E> {
        Inner(std::shared_ptr<FlatMapNode> node, std::uint64_t id) : node(std::move(node)), id(id) {}
        void receiveSubscription(std::shared_ptr<Subscription> subscription) override {
            if (node->adopt(id, subscription)) subscription->request(Demand::unlimited());
        }
        Demand receive(U value) override {
            if (!node->isCurrent(id)) return Demand::none();
            node->send(std::move(value));
            return Demand::none();
        }
        void receiveCompletion(Completion<E> completion) override {
            if (completion.isFailure()) {
                if (node->isCurrent(id)) node->failAll(std::move(completion));
            } else {
                node->innerFinished(id);
            }
            node.reset();
        }
        std::shared_ptr<FlatMapNode> node;
        std::uint64_t id;
    };

    bool adopt(std::uint64_t id, const std::shared_ptr<Subscription>& subscription) {
        {
            std::lock_guard lock(innerMutex_);
            auto it = inners_.find(id);
            if (it != inners_.end()) {
                it->second = subscription;
                return true;
            }
        }
        subscription->cancel();
        return false;
    }
    bool isCurrent(std::uint64_t id) {
        std::lock_guard lock(innerMutex_);
        return inners_.count(id) != 0;
    }
    void innerFinished(std::uint64_t id) {
        bool done = false;
        bool requestMore = false;
        {
            std::lock_guard lock(innerMutex_);
            if (inners_.erase(id) == 0) return;
            done = upstreamFinished_ && inners_.empty();
            requestMore = maxPublishers_.has_value() && !switching_;
        }
        if (done) {
            this->finish(Completion<E>::finished());
        } else if (requestMore) {
            if (auto upstream = this->upstream()) upstream->request(Demand::max(1));
        }
    }
    void failAll(Completion<E> completion) { this->finish(std::move(completion), true); }

    std::mutex innerMutex_;
    std::unordered_map<std::uint64_t, std::shared_ptr<Subscription>> inners_;
    std::uint64_t lastId_ = 0;
    std::optional<std::size_t> maxPublishers_;
    bool switching_;
    bool upstreamFinished_ = false;
    bool requested_ = false;
};

template <class T, class E, class R, class F>
AnyPublisher<typename R::Output, E> makeFlatMap(AnyPublisher<T, E> upstream, F transform,
                                                std::optional<std::size_t> maxPublishers, bool switching) {
    static_assert(std::is_same_v<typename R::Failure, E>,
                  "inner publishers must share the upstream's failure type");
    using U = typename R::Output;
    return lift<U, E>(std::move(upstream), [transform, maxPublishers, switching](SubscriberPtr<U, E> s) {
        return std::make_shared<FlatMapNode<T, E, R, F>>(std::move(s), transform, maxPublishers, switching);
    });
}

}  // namespace detail

// Subscribes to the publisher `transform` makes for each value and merges their values; at most
// `maxPublishers` run at once (the upstream is asked for more as they finish).
template <class F>
auto flatMap(std::optional<std::size_t> maxPublishers, F transform) {
    return makePipeOperator([maxPublishers, transform = std::move(transform)](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        using E = typename P::Failure;
        using R = std::decay_t<std::invoke_result_t<F&, T>>;
        return detail::makeFlatMap<T, E, R>(AnyPublisher<T, E>(std::move(upstream)),
                                            std::function<R(T)>(transform), maxPublishers, false);
    });
}
template <class F>
auto flatMap(F transform) {
    return flatMap(std::nullopt, std::move(transform));
}

// On a publisher of publishers: follows only the latest one, cancelling the one before.
inline auto switchToLatest() {
    return makePipeOperator([](auto upstream) {
        using P = decltype(upstream);
        using R = typename P::Output;
        using E = typename P::Failure;
        return detail::makeFlatMap<R, E, R>(AnyPublisher<R, E>(std::move(upstream)),
                                            std::function<R(R)>([](R inner) { return inner; }), std::nullopt,
                                            true);
    });
}

// Values of all the publishers as they come; finishes when all have finished.
template <class T, class E>
AnyPublisher<T, E> mergeMany(std::vector<AnyPublisher<T, E>> publishers) {
    return detail::makeFlatMap<AnyPublisher<T, E>, E, AnyPublisher<T, E>>(
        AnyPublisher<AnyPublisher<T, E>, E>(SequencePublisher<AnyPublisher<T, E>, E>(std::move(publishers))),
        std::function<AnyPublisher<T, E>(AnyPublisher<T, E>)>([](AnyPublisher<T, E> p) { return p; }),
        std::nullopt, false);
}

template <Publisher P, Publisher... Ps>
AnyPublisher<typename P::Output, typename P::Failure> merge(P first, Ps... others) {
    using T = typename P::Output;
    using E = typename P::Failure;
    return mergeMany<T, E>({AnyPublisher<T, E>(std::move(first)), AnyPublisher<T, E>(std::move(others))...});
}

// `a | mergeWith(b)`.
template <Publisher Other>
auto mergeWith(Other other) {
    return makePipeOperator(
        [other = std::move(other)](auto upstream) { return merge(std::move(upstream), other); });
}

}  // namespace platform
