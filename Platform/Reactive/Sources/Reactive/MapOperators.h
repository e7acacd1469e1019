#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include <Reactive/Detail/Lift.h>
#include <Reactive/Detail/OperatorNode.h>

// Operators that look at one value at a time: map, tryMap, compactMap, filter, mapError,
// setFailureType, scan, removeDuplicates.

namespace platform {
namespace detail {

template <class T, class E, class U, class F>
class MapNode : public ClosureNode<T, E, U, E, F> {
public:
    using ClosureNode<T, E, U, E, F>::ClosureNode;
    Demand receive(T value) override {
        auto fn = this->fn();
        return fn ? this->send((*fn)(std::move(value))) : Demand::none();
    }
    void receiveCompletion(Completion<E> completion) override { this->finish(std::move(completion)); }
};

template <class T, class E, class U, class F>
class TryMapNode : public ClosureNode<T, E, U, std::exception_ptr, F> {
public:
    using ClosureNode<T, E, U, std::exception_ptr, F>::ClosureNode;
    Demand receive(T value) override {
        auto fn = this->fn();
        if (!fn) return Demand::none();
        std::optional<U> mapped;
        try {
            mapped.emplace((*fn)(std::move(value)));
        } catch (...) {
            this->finish(Completion<std::exception_ptr>::failure(std::current_exception()), true);
            return Demand::none();
        }
        return this->send(std::move(*mapped));
    }
    void receiveCompletion(Completion<E> completion) override {
        if constexpr (std::is_same_v<E, Never>) {
            this->finish(Completion<std::exception_ptr>::finished());
        } else {
            this->finish(completion.mapError([](const E& e) { return toExceptionPtr(e); }));
        }
    }
};

template <class T, class E, class U, class F>
class CompactMapNode : public ClosureNode<T, E, U, E, F> {
public:
    using ClosureNode<T, E, U, E, F>::ClosureNode;
    Demand receive(T value) override {
        auto fn = this->fn();
        if (!fn) return Demand::none();
        std::optional<U> mapped = (*fn)(std::move(value));
        return mapped ? this->send(std::move(*mapped)) : Demand::max(1);
    }
    void receiveCompletion(Completion<E> completion) override { this->finish(std::move(completion)); }
};

template <class T, class E, class F>
class FilterNode : public ClosureNode<T, E, T, E, F> {
public:
    using ClosureNode<T, E, T, E, F>::ClosureNode;
    Demand receive(T value) override {
        auto fn = this->fn();
        if (!fn) return Demand::none();
        return (*fn)(std::as_const(value)) ? this->send(std::move(value)) : Demand::max(1);
    }
    void receiveCompletion(Completion<E> completion) override { this->finish(std::move(completion)); }
};

template <class T, class E, class E2, class F>
class MapErrorNode : public ClosureNode<T, E, T, E2, F> {
public:
    using ClosureNode<T, E, T, E2, F>::ClosureNode;
    Demand receive(T value) override { return this->send(std::move(value)); }
    void receiveCompletion(Completion<E> completion) override {
        auto fn = this->fn();
        if (!fn) return;
        this->finish(completion.isFinished() ? Completion<E2>::finished()
                                             : Completion<E2>::failure((*fn)(completion.error())));
    }
};

template <class T, class E>
class SetFailureTypeNode : public OperatorNode<T, Never, T, E> {
public:
    using OperatorNode<T, Never, T, E>::OperatorNode;
    Demand receive(T value) override { return this->send(std::move(value)); }
    void receiveCompletion(Completion<Never>) override { this->finish(Completion<E>::finished()); }
};

template <class T, class E, class Acc, class F>
class ScanNode : public ClosureNode<T, E, Acc, E, F> {
public:
    ScanNode(SubscriberPtr<Acc, E> downstream, Acc initial, F fn)
        : ClosureNode<T, E, Acc, E, F>(std::move(downstream), std::move(fn)), acc_(std::move(initial)) {}
    Demand receive(T value) override {
        auto fn = this->fn();
        if (!fn) return Demand::none();
        std::unique_lock lock(accMutex_);
        acc_ = (*fn)(acc_, std::move(value));
        Acc next = acc_;
        lock.unlock();
        return this->send(std::move(next));
    }
    void receiveCompletion(Completion<E> completion) override { this->finish(std::move(completion)); }

private:
    std::mutex accMutex_;
    Acc acc_;
};

template <class T, class E, class F>
class RemoveDuplicatesNode : public ClosureNode<T, E, T, E, F> {
public:
    using ClosureNode<T, E, T, E, F>::ClosureNode;
    Demand receive(T value) override {
        auto fn = this->fn();
        if (!fn) return Demand::none();
        {
            std::lock_guard lock(lastMutex_);
            if (last_ && (*fn)(std::as_const(*last_), std::as_const(value))) return Demand::max(1);
            last_ = value;
        }
        return this->send(std::move(value));
    }
    void receiveCompletion(Completion<E> completion) override { this->finish(std::move(completion)); }

private:
    std::mutex lastMutex_;
    std::optional<T> last_;
};

}  // namespace detail

template <class F>
auto map(F transform) {
    return makePipeOperator([transform = std::move(transform)](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        using E = typename P::Failure;
        using U = std::decay_t<std::invoke_result_t<F&, T>>;
        using Fn = std::function<U(T)>;
        return detail::liftNode<detail::MapNode<T, E, U, Fn>, U, E>(AnyPublisher<T, E>(std::move(upstream)),
                                                                    Fn(transform));
    });
}

// Like map, for a transform that may throw: the thrown exception ends the stream as its failure, and
// the failure type becomes std::exception_ptr (an upstream error is carried as an exception).
template <class F>
auto tryMap(F transform) {
    return makePipeOperator([transform = std::move(transform)](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        using E = typename P::Failure;
        using U = std::decay_t<std::invoke_result_t<F&, T>>;
        using Fn = std::function<U(T)>;
        return detail::liftNode<detail::TryMapNode<T, E, U, Fn>, U, std::exception_ptr>(
            AnyPublisher<T, E>(std::move(upstream)), Fn(transform));
    });
}

// Passes on the values the transform gives (an optional); drops those it answers with nothing.
template <class F>
auto compactMap(F transform) {
    return makePipeOperator([transform = std::move(transform)](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        using E = typename P::Failure;
        using U = typename std::decay_t<std::invoke_result_t<F&, T>>::value_type;
        using Fn = std::function<std::optional<U>(T)>;
        return detail::liftNode<detail::CompactMapNode<T, E, U, Fn>, U, E>(
            AnyPublisher<T, E>(std::move(upstream)), Fn(transform));
    });
}

template <class F>
auto filter(F isIncluded) {
    return makePipeOperator([isIncluded = std::move(isIncluded)](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        using E = typename P::Failure;
        using Fn = std::function<bool(const T&)>;
        return detail::liftNode<detail::FilterNode<T, E, Fn>, T, E>(AnyPublisher<T, E>(std::move(upstream)),
                                                                    Fn(isIncluded));
    });
}

template <class F>
auto mapError(F transform) {
    return makePipeOperator([transform = std::move(transform)](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        using E = typename P::Failure;
        using E2 = std::decay_t<std::invoke_result_t<F&, const E&>>;
        using Fn = std::function<E2(const E&)>;
        return detail::liftNode<detail::MapErrorNode<T, E, E2, Fn>, T, E2>(
            AnyPublisher<T, E>(std::move(upstream)), Fn(transform));
    });
}

// Gives a publisher that cannot fail the failure type E, to join it with publishers that can.
template <class E>
auto setFailureType() {
    return makePipeOperator([](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        static_assert(std::is_same_v<typename P::Failure, Never>,
                      "setFailureType applies to publishers that cannot fail");
        return detail::liftNode<detail::SetFailureTypeNode<T, E>, T, E>(
            AnyPublisher<T, Never>(std::move(upstream)));
    });
}

// Sends the running result of `accumulate(result, value)`, starting from `initial`.
template <class Acc, class F>
auto scan(Acc initial, F accumulate) {
    return makePipeOperator(
        [initial = std::move(initial), accumulate = std::move(accumulate)](auto upstream) {
            using P = decltype(upstream);
            using T = typename P::Output;
            using E = typename P::Failure;
            using Fn = std::function<Acc(const Acc&, T)>;
            return detail::liftNode<detail::ScanNode<T, E, Acc, Fn>, Acc, E>(
                AnyPublisher<T, E>(std::move(upstream)), initial, Fn(accumulate));
        });
}

// Drops a value when `isDuplicate(previous, value)` holds for the last value passed on.
template <class F>
auto removeDuplicates(F isDuplicate) {
    return makePipeOperator([isDuplicate = std::move(isDuplicate)](auto upstream) {
        using P = decltype(upstream);
        using T = typename P::Output;
        using E = typename P::Failure;
        using Fn = std::function<bool(const T&, const T&)>;
        return detail::liftNode<detail::RemoveDuplicatesNode<T, E, Fn>, T, E>(
            AnyPublisher<T, E>(std::move(upstream)), Fn(isDuplicate));
    });
}

inline auto removeDuplicates() {
    return removeDuplicates([](const auto& a, const auto& b) { return a == b; });
}

}  // namespace platform
