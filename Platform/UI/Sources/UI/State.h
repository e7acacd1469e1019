#pragma once

#include <UI/AnyView.h>
#include <UI/Binding.h>

namespace platform::ui {

namespace detail {
// Tells the element that owns a state slot that it changed. Safe after the element is gone.
void invalidateOwner(const std::weak_ptr<Element>& owner);
std::weak_ptr<Element> weakElement(Element& element);
std::shared_ptr<void>& elementSlot(Element& element, std::size_t offset);
}  // namespace detail

// View state: `State<int> count{0};` as a member of a view. The host keeps the value for as long as
// the view keeps its identity; setting it re-evaluates the view on the next turn of the main run loop.
// Main thread only.
template <class T>
class State {
public:
    State(T initial = T{}) : box_(std::make_shared<Box>(Box{std::move(initial), {}})) {}  // NOLINT
    State(const State& other) : box_(other.box_) { bind(); }
    State& operator=(const State& other) {
        box_ = other.box_;
        return *this;
    }

    const T& get() const { return box_->value; }
    const T& operator*() const { return box_->value; }
    const T* operator->() const { return &box_->value; }
    // Setting an equal value changes nothing and re-evaluates nothing.
    void set(T value) const { assign(*box_, std::move(value)); }
    Binding<T> binding() const {
        auto box = box_;
        return Binding<T>([box] { return box->value; }, [box](T v) { assign(*box, std::move(v)); });
    }

private:
    struct Box {
        T value;
        std::weak_ptr<Element> owner;
    };
    static void assign(Box& box, T value) {
        if constexpr (std::equality_comparable<T>) {
            if (box.value == value) return;
        }
        box.value = std::move(value);
        detail::invalidateOwner(box.owner);
    }
    void bind() {
        std::size_t offset = 0;
        auto* scope = detail::BindingScope::containing(this, offset);
        if (!scope) return;
        auto& slot = detail::elementSlot(scope->element(), offset);
        if (!slot) {
            auto box = std::make_shared<Box>(Box{box_->value, detail::weakElement(scope->element())});
            slot = box;
        }
        box_ = std::static_pointer_cast<Box>(slot);
    }
    std::shared_ptr<Box> box_;
};

}  // namespace platform::ui
