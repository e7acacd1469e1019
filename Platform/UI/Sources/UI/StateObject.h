#pragma once

#include <UI/State.h>

#include <Reactive/ObservableObject.h>

namespace platform::ui {

namespace detail {
// Subscribes `element` to the object's objectWillChange; the result keeps the subscription.
std::shared_ptr<void> observe(Element& element, const ObservableObject& object);

template <class T>
std::shared_ptr<void> observeIfObservable(Element& element, const std::shared_ptr<T>& object) {
    if constexpr (std::derived_from<T, ObservableObject>) {
        if (object) return observe(element, *object);
    }
    return nullptr;
}

struct ObservedSlot {
    std::shared_ptr<void> object;
    std::shared_ptr<void> subscription;
};
}  // namespace detail

// An observable object that the view creates once per identity and keeps:
// `StateObject<Model> model{[] { return std::make_shared<Model>(); }};`. Its objectWillChange
// re-evaluates the view.
template <class T>
class StateObject {
public:
    explicit StateObject(std::function<std::shared_ptr<T>()> make) : make_(std::move(make)) {}
    StateObject(const StateObject& other) : make_(other.make_), object_(other.object_) { bind(); }
    StateObject& operator=(const StateObject& other) {
        make_ = other.make_;
        object_ = other.object_;
        return *this;
    }

    const std::shared_ptr<T>& get() const {
        if (!object_) object_ = make_();
        return object_;
    }
    T* operator->() const { return get().get(); }
    T& operator*() const { return *get(); }

private:
    void bind() {
        std::size_t offset = 0;
        auto* scope = detail::BindingScope::containing(this, offset);
        if (!scope) return;
        auto& slot = detail::elementSlot(scope->element(), offset);
        if (!slot) {
            auto held = std::make_shared<detail::ObservedSlot>();
            auto object = make_();
            held->subscription = detail::observeIfObservable(scope->element(), object);
            held->object = object;
            slot = held;
        }
        object_ = std::static_pointer_cast<T>(std::static_pointer_cast<detail::ObservedSlot>(slot)->object);
    }
    std::function<std::shared_ptr<T>()> make_;
    mutable std::shared_ptr<T> object_;
};

// An observable object owned elsewhere and handed to the view; its objectWillChange re-evaluates
// the view, and handing a different object switches the observation.
template <class T>
class ObservedObject {
public:
    ObservedObject(std::shared_ptr<T> object) : object_(std::move(object)) {}  // NOLINT
    ObservedObject(const ObservedObject& other) : object_(other.object_) { bind(); }
    ObservedObject& operator=(const ObservedObject& other) {
        object_ = other.object_;
        return *this;
    }

    const std::shared_ptr<T>& get() const { return object_; }
    T* operator->() const { return object_.get(); }
    T& operator*() const { return *object_; }

private:
    void bind() {
        std::size_t offset = 0;
        auto* scope = detail::BindingScope::containing(this, offset);
        if (!scope) return;
        auto& slot = detail::elementSlot(scope->element(), offset);
        if (!slot) slot = std::make_shared<detail::ObservedSlot>();
        auto held = std::static_pointer_cast<detail::ObservedSlot>(slot);
        if (held->object != object_) {
            held->subscription = detail::observeIfObservable(scope->element(), object_);
            held->object = object_;
        }
    }
    std::shared_ptr<T> object_;
};

}  // namespace platform::ui
