#pragma once

#include <map>
#include <memory>
#include <optional>
#include <typeindex>

namespace platform::ui {

// A key of the preferences that views hand up the tree:
// `struct K { using Value = …; static Value defaultValue(); static void reduce(Value& value, Value next); }`.
template <class K>
concept PreferenceKey = requires(typename K::Value& v) {
    { K::defaultValue() } -> std::convertible_to<typename K::Value>;
    K::reduce(v, K::defaultValue());
};

// The preference values of a subtree, folded in tree order with each key's reduce.
class PreferenceValues {
public:
    template <PreferenceKey K>
    bool contains() const {
        return entries_.count(typeid(K)) > 0;
    }

    template <PreferenceKey K>
    typename K::Value get() const {
        if (auto it = entries_.find(typeid(K)); it != entries_.end())
            return *static_cast<const typename K::Value*>(it->second.value.get());
        return K::defaultValue();
    }
    template <PreferenceKey K>
    void set(typename K::Value value) {
        entries_[typeid(K)] = Entry{std::make_shared<typename K::Value>(std::move(value)), &reduceErased<K>};
    }
    template <PreferenceKey K>
    void remove() {
        entries_.erase(typeid(K));
    }

    // Folds `next` (a later sibling's values) into these.
    void merge(const PreferenceValues& next) {
        for (const auto& [key, entry] : next.entries_) {
            auto it = entries_.find(key);
            if (it == entries_.end()) {
                entries_.emplace(key, entry);
            } else {
                it->second.value = it->second.reduce(it->second.value, entry.value);
            }
        }
    }

private:
    struct Entry {
        std::shared_ptr<const void> value;
        std::shared_ptr<const void> (*reduce)(const std::shared_ptr<const void>&,
                                              const std::shared_ptr<const void>&);
    };
    template <PreferenceKey K>
    static std::shared_ptr<const void> reduceErased(const std::shared_ptr<const void>& a,
                                                    const std::shared_ptr<const void>& b) {
        auto value = std::make_shared<typename K::Value>(*static_cast<const typename K::Value*>(a.get()));
        K::reduce(*value, *static_cast<const typename K::Value*>(b.get()));
        return value;
    }
    std::map<std::type_index, Entry> entries_;
};

}  // namespace platform::ui
