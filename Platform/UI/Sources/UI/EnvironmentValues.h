#pragma once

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
            return *static_cast<const typename K::Value*>(it->second.get());
        return K::defaultValue();
    }
    template <EnvironmentKey K>
    void set(typename K::Value value) {
        mutate()[typeid(K)] = std::make_shared<typename K::Value>(std::move(value));
    }

    template <class T>
    std::shared_ptr<T> object() const {
        if (auto it = values_->find(typeid(ObjectTag<T>)); it != values_->end())
            return *static_cast<const std::shared_ptr<T>*>(it->second.get());
        return nullptr;
    }
    template <class T>
    void setObject(std::shared_ptr<T> object) {
        mutate()[typeid(ObjectTag<T>)] = std::make_shared<std::shared_ptr<T>>(std::move(object));
    }

    // True when both share the same storage (no write since one was copied from the other).
    bool isIdentical(const EnvironmentValues& other) const { return values_ == other.values_; }

private:
    template <class T>
    struct ObjectTag {};
    using Map = std::map<std::type_index, std::shared_ptr<const void>>;
    Map& mutate() {
        if (values_.use_count() > 1) values_ = std::make_shared<Map>(*values_);
        return *values_;
    }
    std::shared_ptr<Map> values_ = std::make_shared<Map>();
};

}  // namespace platform::ui
