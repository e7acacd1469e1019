#pragma once

#include <Runtime/DispatchQueue.h>
#include <Runtime/Task.h>

#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace mirevan {

template <class V>
class AsyncValue;

// Something that can hand out a value, asynchronously always and synchronously (on the main thread)
// when it is at hand, and that compares by identity.
template <class P>
concept AsyncValueProviding = std::equality_comparable<P> && requires(const P& provider) {
    typename P::Value;
    { provider.value() } -> std::same_as<platform::Task<typename P::Value>>;
    { provider.syncValue() } -> std::same_as<std::optional<typename P::Value>>;
};

// A value that may have to be loaded, with an identity. Two AsyncValues are equal when their
// identities are of the same type and equal; the producers never take part, and nothing is
// cached: every read runs its producer again.
template <class V>
class AsyncValue {
public:
    using Value = V;
    using Producer = std::function<platform::Task<V>()>;
    // Main thread only; answers nothing when the value is not at hand, and may throw.
    using SyncProducer = std::function<std::optional<V>()>;

    template <std::equality_comparable Id>
    AsyncValue(Id id, Producer value, SyncProducer syncValue = nullptr)
        : id_(std::make_shared<const std::any>(id)),
          value_(std::move(value)),
          syncValue_(std::move(syncValue)),
          isEqual_([id](const std::any& other) {
              const auto* candidate = std::any_cast<Id>(&other);
              return candidate != nullptr && *candidate == id;
          }) {}

    // Identity: the provider itself.
    template <AsyncValueProviding P>
    requires(std::same_as<typename P::Value, V> &&
             !std::same_as<P, AsyncValue>) explicit AsyncValue(P provider)
        : AsyncValue(
              provider, [provider] { return provider.value(); },
              [provider] { return provider.syncValue(); }) {}

    // Identity: the value itself; both producers give a copy of it.
    static AsyncValue constant(V value) requires std::equality_comparable<V> {
        return AsyncValue(
            value, [value] { return ready(value); }, [value] { return std::optional<V>(value); });
    }

    // Runs the producer on the shared pool of worker threads.
    platform::Task<V> value() const { return read(value_); }
    std::optional<V> syncValue() const { return syncValue_ ? syncValue_() : std::nullopt; }

    friend bool operator==(const AsyncValue& a, const AsyncValue& b) { return a.isEqual_(*b.id_); }

    // A value whose identity is this one, reading through it.
    AsyncValue eraseToAsyncValue() const {
        const AsyncValue source = *this;
        return AsyncValue(
            source, [source] { return source.value(); }, [source] { return source.syncValue(); });
    }

    // The value passed through `transform`; the synchronous read gives nothing when the source's
    // synchronous read or the transform fails.
    template <class F, class U = std::invoke_result_t<F&, V>>
    AsyncValue<U> map(F transform) const {
        const AsyncValue source = *this;
        return AsyncValue<U>(
            source, [source, transform] { return mapped<U>(source, transform); },
            [source, transform]() -> std::optional<U> {
                try {
                    auto value = source.syncValue();
                    if (!value) return std::nullopt;
                    return transform(std::move(*value));
                } catch (...) {
                    return std::nullopt;
                }
            });
    }

    // The value passed through an asynchronous transform; never at hand synchronously.
    template <class F, class U = typename std::invoke_result_t<F&, V>::Value>
    AsyncValue<U> mapAsync(F transform) const {
        const AsyncValue source = *this;
        return AsyncValue<U>(source, [source, transform] { return mappedAsync<U>(source, transform); });
    }

    // The value of the AsyncValue that `transform` makes of this one's value. Failures of the
    // synchronous reads pass on.
    template <class F, class U = typename std::invoke_result_t<F&, V>::Value>
    AsyncValue<U> flatMap(F transform) const {
        const AsyncValue source = *this;
        return AsyncValue<U>(
            source, [source, transform] { return flatMapped<U>(source, transform); },
            [source, transform]() -> std::optional<U> {
                auto value = source.syncValue();
                if (!value) return std::nullopt;
                return transform(std::move(*value)).syncValue();
            });
    }

private:
    template <class>
    friend class AsyncValue;

    static platform::Task<V> ready(V value) { co_return value; }

    static platform::Task<V> read(Producer producer) {
        co_await platform::switchTo(platform::DispatchQueue::global());
        co_return co_await producer();
    }

    template <class U, class F>
    static platform::Task<U> mapped(AsyncValue source, F transform) {
        co_return transform(co_await source.value());
    }

    template <class U, class F>
    static platform::Task<U> mappedAsync(AsyncValue source, F transform) {
        co_return co_await transform(co_await source.value());
    }

    template <class U, class F>
    static platform::Task<U> flatMapped(AsyncValue source, F transform) {
        AsyncValue<U> inner = transform(co_await source.value());
        co_return co_await inner.value();
    }

    std::shared_ptr<const std::any> id_;
    Producer value_;
    SyncProducer syncValue_;
    std::function<bool(const std::any&)> isEqual_;
};

}  // namespace mirevan
