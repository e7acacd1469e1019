#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <ranges>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mirevan {

// A map that keeps its keys in the order they were first inserted. Replacing a value keeps the
// key's position; removing a key and writing it again appends it at the end. Positions run from
// 0 to size() - 1 over the keys in that order.
template <class Key, class Value, class Hash = std::hash<Key>>
class OrderedDictionary {
public:
    using Element = std::pair<Key, Value>;

    OrderedDictionary() = default;
    OrderedDictionary(std::initializer_list<Element> pairs)
        : OrderedDictionary(std::vector<Element>(pairs)) {}
    // Repeated keys are accepted: the last value wins, at the position of the first occurrence.
    explicit OrderedDictionary(const std::vector<Element>& uniqueKeysWithValues) {
        for (const auto& [key, value] : uniqueKeysWithValues) set(key, value);
    }
    OrderedDictionary(Key key, Value value) { set(std::move(key), std::move(value)); }

    // Groups `values` by `keyOf`: keys in the order of their first value, each list in input order.
    template <std::ranges::input_range Range, class KeyOf>
    requires std::same_as<Value, std::vector<std::ranges::range_value_t<Range>>> && std::invocable < KeyOf&,
        const std::ranges::range_value_t<Range>
    & > OrderedDictionary(const Range& values, KeyOf keyOf) {
        for (const auto& value : values) {
            Key key = std::invoke(keyOf, value);
            auto [it, inserted] = dictionary_.try_emplace(key);
            if (inserted) keys_.push_back(std::move(key));
            it->second.push_back(value);
        }
    }

    std::size_t size() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }
    const std::vector<Key>& keys() const { return keys_; }

    std::optional<Value> operator[](const Key& key) const {
        auto it = dictionary_.find(key);
        if (it == dictionary_.end()) return std::nullopt;
        return it->second;
    }
    bool contains(const Key& key) const { return dictionary_.contains(key); }

    // The stored value, or `makeDefault()` (called only when the key is absent).
    template <std::invocable MakeDefault>
    Value value(const Key& key, MakeDefault makeDefault) const {
        auto it = dictionary_.find(key);
        return it == dictionary_.end() ? Value(makeDefault()) : it->second;
    }

    // The value of the key at `position` (0 ≤ position < size()).
    std::optional<Value> valueAt(std::size_t position) const { return (*this)[keys_.at(position)]; }

    // Writes `value`, or removes the key when it is absent.
    void updateValue(std::optional<Value> value, const Key& key) {
        if (value) {
            set(key, std::move(*value));
        } else {
            remove(key);
        }
    }

    void set(const Key& key, Value value) {
        auto [it, inserted] = dictionary_.insert_or_assign(key, std::move(value));
        if (inserted) keys_.push_back(key);
    }

    void remove(const Key& key) {
        if (dictionary_.erase(key) == 0) return;
        std::erase(keys_, key);
    }

    // Writes the value of the key at `position`; an absent value removes that key.
    void setValueAt(std::size_t position, std::optional<Value> value) {
        const Key& key = keys_.at(position);
        if (value) {
            dictionary_.insert_or_assign(key, std::move(*value));
        } else {
            dictionary_.erase(key);
            keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(position));
        }
    }

    std::vector<Value> values() const {
        std::vector<Value> result;
        result.reserve(keys_.size());
        for (const auto& key : keys_) {
            if (auto it = dictionary_.find(key); it != dictionary_.end()) result.push_back(it->second);
        }
        return result;
    }

    std::vector<Element> elements() const {
        return mapEntries([](const Key& key, const Value& value) { return Element(key, value); });
    }

    // The values in the inner map's order, not in key order.
    std::vector<Value> unorderedValues() const {
        std::vector<Value> result;
        result.reserve(dictionary_.size());
        for (const auto& entry : dictionary_) result.push_back(entry.second);
        return result;
    }

    template <class Transform>
    auto mapEntries(Transform transform) const {
        using Result = std::invoke_result_t<Transform&, const Key&, const Value&>;
        std::vector<Result> result;
        result.reserve(keys_.size());
        for (const auto& key : keys_) {
            if (auto it = dictionary_.find(key); it != dictionary_.end()) {
                result.push_back(std::invoke(transform, key, it->second));
            }
        }
        return result;
    }

    // Writes every pair of `other` in its key order: existing keys keep their positions.
    void merge(const OrderedDictionary& other) {
        for (const auto& key : other.keys_) set(key, other.dictionary_.at(key));
    }
    OrderedDictionary merging(const OrderedDictionary& other) const {
        OrderedDictionary copy = *this;
        copy.merge(other);
        return copy;
    }

    // Iterates the values in key order.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Value;
        using difference_type = std::ptrdiff_t;
        using pointer = const Value*;
        using reference = const Value&;

        const_iterator() = default;
        const Value& operator*() const { return owner_->dictionary_.at(owner_->keys_[index_]); }
        const Value* operator->() const { return &**this; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            auto copy = *this;
            ++index_;
            return copy;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.index_ == b.index_;
        }

    private:
        friend class OrderedDictionary;
        const_iterator(const OrderedDictionary* owner, std::size_t index) : owner_(owner), index_(index) {}
        const OrderedDictionary* owner_ = nullptr;
        std::size_t index_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, keys_.size()}; }

    // Same keys in the same order, and equal values.
    friend bool operator==(const OrderedDictionary& a,
                           const OrderedDictionary& b) requires std::equality_comparable<Value> {
        return a.keys_ == b.keys_ && a.dictionary_ == b.dictionary_;
    }

    // "{\n[0]: key -> value\n...}".
    std::string description() const {
        std::ostringstream text;
        text << "{\n";
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            text << '[' << i << "]: " << keys_[i] << " -> " << dictionary_.at(keys_[i]) << '\n';
        }
        text << '}';
        return text.str();
    }

private:
    std::vector<Key> keys_;
    std::unordered_map<Key, Value, Hash> dictionary_;
};

// The positions, in ascending order, of the elements that satisfy `predicate`.
template <class T, class Predicate>
std::vector<std::size_t> indicesWhere(const std::vector<T>& elements, Predicate predicate) {
    std::vector<std::size_t> result;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (std::invoke(predicate, elements[i])) result.push_back(i);
    }
    return result;
}

}  // namespace mirevan
