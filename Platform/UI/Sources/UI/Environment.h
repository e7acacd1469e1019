#pragma once

#include <UI/Element.h>
#include <UI/State.h>

namespace platform::ui {

namespace detail {
template <class Self>
std::weak_ptr<Element> bindToScope(const Self* self) {
    std::size_t offset = 0;
    if (auto* scope = BindingScope::containing(self, offset)) return weakElement(scope->element());
    return {};
}
}  // namespace detail

// Reads an environment value where the view is: `Environment<LayoutTypeKey> layoutType;` then
// `*layoutType`. Outside a host it reads the key's default.
template <EnvironmentKey K>
class Environment {
public:
    Environment() = default;
    Environment(const Environment& other) : element_(other.element_) {
        if (auto bound = detail::bindToScope(this); !bound.expired()) element_ = bound;
    }
    Environment& operator=(const Environment& other) {
        element_ = other.element_;
        return *this;
    }

    typename K::Value get() const {
        if (auto e = element_.lock()) return e->environment().template get<K>();
        return K::defaultValue();
    }
    typename K::Value operator*() const { return get(); }

private:
    std::weak_ptr<Element> element_;
};

// An object placed in the environment by an ancestor with environmentObject(…); null when none is.
template <class T>
class EnvironmentObject {
public:
    EnvironmentObject() = default;
    EnvironmentObject(const EnvironmentObject& other) : element_(other.element_) {
        if (auto bound = detail::bindToScope(this); !bound.expired()) element_ = bound;
    }
    EnvironmentObject& operator=(const EnvironmentObject& other) {
        element_ = other.element_;
        return *this;
    }

    std::shared_ptr<T> get() const {
        if (auto e = element_.lock()) return e->environment().template object<T>();
        return nullptr;
    }
    T* operator->() const { return get().get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<Element> element_;
};

}  // namespace platform::ui
