#pragma once

#include <concepts>
#include <map>
#include <memory>
#include <typeindex>

namespace platform::ui {

// A key of the environment: `struct LayoutTypeKey { using Value = LayoutType; static Value defaultValue();
// };`
template <class K>
concept EnvironmentKey = requires {
    typename K::Value;
    { K::defaultValue() } -> std::convertible_to<typename K::Value>;
};

// Values passed down the view tree, by key type, plus environment objects by class. Copies share
// storage until written.
class EnvironmentValues {
public:
    template <EnvironmentKey K>
    typename K::Value get() const {
        if (auto it = values_->find(typeid(K)); it != values_->end())
            return *static_cast<const typename K::Value*>(it->second.value.get());
        return K::defaultValue();
    }
    template <EnvironmentKey K>
    void set(typename K::Value value) {
        using V = typename K::Value;
        Equal equal = nullptr;
        if constexpr (std::equality_comparable<V>)
            equal = [](const void* a, const void* b) {
                return *static_cast<const V*>(a) == *static_cast<const V*>(b);
            };
        mutate()[typeid(K)] = Entry{std::make_shared<V>(std::move(value)), equal};
    }

    template <class T>
    std::shared_ptr<T> object() const {
        if (auto it = values_->find(typeid(ObjectTag<T>)); it != values_->end())
            return *static_cast<const std::shared_ptr<T>*>(it->second.value.get());
        return nullptr;
    }
    template <class T>
    void setObject(std::shared_ptr<T> object) {
        mutate()[typeid(ObjectTag<T>)] =
            Entry{std::make_shared<std::shared_ptr<T>>(std::move(object)), [](const void* a, const void* b) {
                      return *static_cast<const std::shared_ptr<T>*>(a) ==
                             *static_cast<const std::shared_ptr<T>*>(b);
                  }};
    }

    // True when both share the same storage (no write since one was copied from the other).
    bool isIdentical(const EnvironmentValues& other) const { return values_ == other.values_; }
    // True when every value is equal to the other's (values of a type without equality only when
    // they are the same stored value).
    bool isEquivalent(const EnvironmentValues& other) const {
        if (isIdentical(other)) return true;
        if (values_->size() != other.values_->size()) return false;
        for (auto a = values_->begin(), b = other.values_->begin(); a != values_->end(); ++a, ++b) {
            if (a->first != b->first) return false;
            if (a->second.value == b->second.value) continue;
            if (!a->second.equal || !a->second.equal(a->second.value.get(), b->second.value.get()))
                return false;
        }
        return true;
    }

private:
    template <class T>
    struct ObjectTag {};
    using Equal = bool (*)(const void*, const void*);
    struct Entry {
        std::shared_ptr<const void> value;
        Equal equal = nullptr;
    };
    using Map = std::map<std::type_index, Entry>;
    Map& mutate() {
        if (values_.use_count() > 1) values_ = std::make_shared<Map>(*values_);
        return *values_;
    }
    std::shared_ptr<Map> values_ = std::make_shared<Map>();
};

}  // namespace platform::ui
