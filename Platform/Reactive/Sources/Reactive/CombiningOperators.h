#pragma once

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

#include <Reactive/AnyPublisher.h>
#include <Reactive/Just.h>
#include <Reactive/MapOperators.h>

// combineLatest and zip of two to four publishers, and combineLatest of a list. The inputs are
// asked for unlimited values; the first failure ends the result and cancels the other inputs.

namespace platform {
namespace detail {

enum class CombineMode { latest, zip };

// Keeps a queue of values per input: with `latest` only the newest value is kept and never used up;
// with `zip` values are used up, one from each input per output.
template <CombineMode Mode, class E, class... Ts>
class CombineNode : public Subscription, public std::enable_shared_from_this<CombineNode<Mode, E, Ts...>> {
public:
    using Output = std::tuple<Ts...>;
    static constexpr std::size_t N = sizeof...(Ts);

    explicit CombineNode(SubscriberPtr<Output, E> downstream) : downstream_(std::move(downstream)) {}

    template <class... Ps>
    void start(const Ps&... publishers) {
        downstream_->receiveSubscription(this->shared_from_this());
        subscribeAll(std::index_sequence_for<Ts...>{}, publishers...);
    }

    void request(Demand) override {}  // inputs are asked for unlimited values as they subscribe

    void cancel() override {
        std::array<std::shared_ptr<Subscription>, N> subscriptions;
        SubscriberPtr<Output, E> downstream;
        {
            std::lock_guard lock(mutex_);
            subscriptions.swap(subscriptions_);
            downstream = std::move(downstream_);
        }
        for (auto& s : subscriptions) {
            if (s) s->cancel();
        }
    }

private:
    template <std::size_t I>
    struct Input : Subscriber<std::tuple_element_t<I, Output>, E> {
        explicit Input(std::shared_ptr<CombineNode> node) : node(std::move(node)) {}
        void receiveSubscription(std::shared_ptr<Subscription> subscription) override {
            {
                std::lock_guard lock(node->mutex_);
                if (node->downstream_) node->subscriptions_[I] = subscription;
            }
            if (node->downstream()) {
                subscription->request(Demand::unlimited());
            } else {
                subscription->cancel();
            }
        }
        Demand receive(std::tuple_element_t<I, Output> value) override {
            node->template receiveAt<I>(std::move(value));
            return Demand::none();
        }
        void receiveCompletion(Completion<E> completion) override {
            node->template completeAt<I>(std::move(completion));
            node.reset();
        }
        std::shared_ptr<CombineNode> node;
    };

    template <std::size_t... I, class... Ps>
    void subscribeAll(std::index_sequence<I...>, const Ps&... publishers) {
        auto self = this->shared_from_this();
        (publishers.subscribe(std::make_shared<Input<I>>(self)), ...);
    }

    SubscriberPtr<Output, E> downstream() {
        std::lock_guard lock(mutex_);
        return downstream_;
    }

    template <std::size_t I>
    void receiveAt(std::tuple_element_t<I, Output> value) {
        std::optional<Output> output;
        SubscriberPtr<Output, E> downstream;
        {
            std::lock_guard lock(mutex_);
            if (!downstream_) return;
            auto& queue = std::get<I>(queues_);
            if constexpr (Mode == CombineMode::latest) queue.clear();
            queue.push_back(std::move(value));
            if (allHaveValues(std::index_sequence_for<Ts...>{})) {
                output = take(std::index_sequence_for<Ts...>{});
                downstream = downstream_;
            }
        }
        if (output) downstream->receive(std::move(*output));
        if constexpr (Mode == CombineMode::zip) finishIfExhausted();
    }

    template <std::size_t I>
    void completeAt(Completion<E> completion) {
        if (completion.isFailure()) {
            finish(std::move(completion));
            return;
        }
        {
            std::lock_guard lock(mutex_);
            finished_[I] = true;
            subscriptions_[I].reset();
        }
        if constexpr (Mode == CombineMode::latest) {
            bool all;
            {
                std::lock_guard lock(mutex_);
                all = std::all_of(finished_.begin(), finished_.end(), [](bool f) { return f; });
            }
            if (all) finish(Completion<E>::finished());
        } else {
            finishIfExhausted();
        }
    }

    // A zip ends once an input has finished and has no value left to pair.
    void finishIfExhausted() {
        bool exhausted;
        {
            std::lock_guard lock(mutex_);
            exhausted = anyExhausted(std::index_sequence_for<Ts...>{});
        }
        if (exhausted) finish(Completion<E>::finished());
    }

    template <std::size_t... I>
    bool allHaveValues(std::index_sequence<I...>) const {
        return (!std::get<I>(queues_).empty() && ...);
    }
    template <std::size_t... I>
    bool anyExhausted(std::index_sequence<I...>) const {
        return ((finished_[I] && std::get<I>(queues_).empty()) || ...);
    }
    template <std::size_t... I>
    Output take(std::index_sequence<I...>) {
        if constexpr (Mode == CombineMode::latest) {
            return Output(std::get<I>(queues_).front()...);
        } else {
            Output output(std::move(std::get<I>(queues_).front())...);
            (std::get<I>(queues_).pop_front(), ...);
            return output;
        }
    }

    void finish(Completion<E> completion) {
        std::array<std::shared_ptr<Subscription>, N> subscriptions;
        SubscriberPtr<Output, E> downstream;
        {
            std::lock_guard lock(mutex_);
            if (!downstream_) return;
            subscriptions.swap(subscriptions_);
            downstream = std::move(downstream_);
        }
        for (auto& s : subscriptions) {
            if (s) s->cancel();
        }
        downstream->receiveCompletion(std::move(completion));
    }

    std::mutex mutex_;
    SubscriberPtr<Output, E> downstream_;
    std::array<std::shared_ptr<Subscription>, N> subscriptions_;
    std::array<bool, N> finished_{};
    std::tuple<std::deque<Ts>...> queues_;
};

template <CombineMode Mode, Publisher P, Publisher... Ps>
auto combine(P first, Ps... others) {
    using E = typename P::Failure;
    static_assert((std::is_same_v<typename Ps::Failure, E> && ...),
                  "combined publishers must share a failure type");
    using Node = CombineNode<Mode, E, typename P::Output, typename Ps::Output...>;
    using Output = typename Node::Output;
    return AnyPublisher<Output, E>([first = std::move(first), others = std::make_tuple(std::move(others)...)](
                                       SubscriberPtr<Output, E> subscriber) {
        auto node = std::make_shared<Node>(std::move(subscriber));
        std::apply([&](const auto&... rest) { node->start(first, rest...); }, others);
    });
}

}  // namespace detail

// Tuples of the latest value of each publisher, once each has sent one, then on every new value;
// finishes when all have finished.
template <Publisher P, Publisher... Ps>
requires(sizeof...(Ps) >= 1 && sizeof...(Ps) <= 3) auto combineLatest(P first, Ps... others) {
    return detail::combine<detail::CombineMode::latest>(std::move(first), std::move(others)...);
}

// Tuples of the n-th values of each publisher; finishes when one has finished and its values are
// used up.
template <Publisher P, Publisher... Ps>
requires(sizeof...(Ps) >= 1 && sizeof...(Ps) <= 3) auto zip(P first, Ps... others) {
    return detail::combine<detail::CombineMode::zip>(std::move(first), std::move(others)...);
}

// The latest values of every publisher of the list, in list order. An empty list sends one empty
// list and finishes.
template <class T, class E>
AnyPublisher<std::vector<T>, E> combineLatest(std::vector<AnyPublisher<T, E>> publishers) {
    if (publishers.empty()) {
        if constexpr (std::is_same_v<E, Never>) {
            return AnyPublisher<std::vector<T>, E>(Just(std::vector<T>{}));
        } else {
            return AnyPublisher<std::vector<T>, E>(Just(std::vector<T>{}) | setFailureType<E>());
        }
    }
    AnyPublisher<std::vector<T>, E> result =
        publishers.front() | map([](T value) { return std::vector<T>{std::move(value)}; });
    for (std::size_t i = 1; i < publishers.size(); ++i) {
        result = combineLatest(result, publishers[i]) | map([](std::tuple<std::vector<T>, T> pair) {
                     auto& [list, value] = pair;
                     list.push_back(std::move(value));
                     return std::move(list);
                 });
    }
    return result;
}

}  // namespace platform
