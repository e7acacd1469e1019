#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <ranges>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mirevan {

// Pairs of the elements of two ranges, as long as the longer one; the side of the shorter range is
// empty once it has ended. Lazy: the ranges are walked only as the pairs are read.
template <std::ranges::input_range A, std::ranges::input_range B>
class ZipLongest {
public:
    using First = std::ranges::range_value_t<A>;
    using Second = std::ranges::range_value_t<B>;
    using value_type = std::pair<std::optional<First>, std::optional<Second>>;

    ZipLongest(A& a, B& b) : a_(&a), b_(&b) {}

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ZipLongest::value_type;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        iterator(A* a, B* b)
            : a_(std::ranges::begin(*a)),
              aEnd_(std::ranges::end(*a)),
              b_(std::ranges::begin(*b)),
              bEnd_(std::ranges::end(*b)) {}

        value_type operator*() const {
            return {a_ != aEnd_ ? std::optional<First>(*a_) : std::nullopt,
                    b_ != bEnd_ ? std::optional<Second>(*b_) : std::nullopt};
        }
        iterator& operator++() {
            if (a_ != aEnd_) ++a_;
            if (b_ != bEnd_) ++b_;
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const iterator& it, std::default_sentinel_t) {
            return it.a_ == it.aEnd_ && it.b_ == it.bEnd_;
        }

    private:
        std::ranges::iterator_t<A> a_{};
        std::ranges::sentinel_t<A> aEnd_{};
        std::ranges::iterator_t<B> b_{};
        std::ranges::sentinel_t<B> bEnd_{};
    };

    iterator begin() const { return iterator(a_, b_); }
    std::default_sentinel_t end() const { return {}; }

private:
    A* a_;
    B* b_;
};

template <std::ranges::input_range A, std::ranges::input_range B>
ZipLongest<A, B> zipLongest(A& a, B& b) {
    return ZipLongest<A, B>(a, b);
}

// The element at `index` when it is a valid position, otherwise nothing.
template <std::ranges::random_access_range C>
auto safeAt(const C& collection, std::ptrdiff_t index) -> std::optional<std::ranges::range_value_t<C>> {
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(std::ranges::size(collection))) return std::nullopt;
    return *(std::ranges::begin(collection) + index);
}

enum class SortOrder { forward, reverse };

// A copy ordered by a field: ascending for forward, descending for reverse. Stable.
template <std::ranges::input_range R, class Field>
auto sortedBy(const R& elements, Field field, SortOrder order = SortOrder::forward) {
    std::vector<std::ranges::range_value_t<R>> sorted(std::ranges::begin(elements),
                                                      std::ranges::end(elements));
    std::ranges::stable_sort(sorted, [&](const auto& a, const auto& b) {
        return order == SortOrder::forward ? std::invoke(field, a) < std::invoke(field, b)
                                           : std::invoke(field, b) < std::invoke(field, a);
    });
    return sorted;
}

// The element with the smallest key; the first of several with that key; nothing when empty.
template <std::ranges::input_range R, class Key>
auto minByKey(const R& elements, Key key) -> std::optional<std::ranges::range_value_t<R>> {
    std::optional<std::ranges::range_value_t<R>> best;
    for (const auto& element : elements) {
        if (!best || std::invoke(key, element) < std::invoke(key, *best)) best = element;
    }
    return best;
}

// The element with the largest key; the first of several with that key; nothing when empty.
template <std::ranges::input_range R, class Key>
auto maxByKey(const R& elements, Key key) -> std::optional<std::ranges::range_value_t<R>> {
    std::optional<std::ranges::range_value_t<R>> best;
    for (const auto& element : elements) {
        if (!best || std::invoke(key, *best) < std::invoke(key, element)) best = element;
    }
    return best;
}

// Maps each element's key to its value; when two elements share a key, the later one wins.
template <std::ranges::input_range R, class Key, class Value>
auto dictionary(const R& elements, Key key, Value value) {
    using K = std::decay_t<std::invoke_result_t<Key&, const std::ranges::range_value_t<R>&>>;
    using V = std::decay_t<std::invoke_result_t<Value&, const std::ranges::range_value_t<R>&>>;
    std::unordered_map<K, V> result;
    for (const auto& element : elements)
        result.insert_or_assign(std::invoke(key, element), std::invoke(value, element));
    return result;
}

// The first case, in the order of `allCases`, whose raw value equals `raw`.
template <std::ranges::input_range Cases, class RawOf, class Raw>
auto caseMatching(const Cases& allCases, RawOf rawOf, const Raw& raw)
    -> std::optional<std::ranges::range_value_t<Cases>> {
    for (const auto& candidate : allCases) {
        if (std::invoke(rawOf, candidate) == raw) return candidate;
    }
    return std::nullopt;
}

}  // namespace mirevan
