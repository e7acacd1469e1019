#pragma once

#include <Reactive/Published.h>
#include <UI/Binding.h>
#include <UI/StateObject.h>

#include <memory>
#include <optional>

namespace mirevan {

// An observable object a view observes while it exists (a coordinator alive only while its screen is
// open): a change it announces re-evaluates the view; handing the view another object, or none,
// switches the observation at the view's next update, and the same instance again keeps it.
// Main thread only; declare it as a view member with an initialiser (`{nullptr}`).
template <class T>
class OptionalObservedObject {
public:
    OptionalObservedObject(std::shared_ptr<T> object) : observed_(std::move(object)) {}  // NOLINT

    const std::shared_ptr<T>& get() const { return observed_.get(); }
    T* operator->() const { return get().get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Bindings into the object as it is now; none while there is no object. Writes go to that same
    // instance, even after the view has moved on to another.
    class Wrapper {
    public:
        explicit Wrapper(std::shared_ptr<T> object) : object_(std::move(object)) {}
        template <class V>
        std::optional<platform::ui::Binding<V>> binding(platform::Published<V> T::*member) const {
            if (!object_) return std::nullopt;
            auto object = object_;
            return platform::ui::Binding<V>([object, member] { return ((*object).*member).value(); },
                                            [object, member](V v) { ((*object).*member).set(std::move(v)); });
        }
        template <class V>
        std::optional<platform::ui::Binding<V>> binding(V T::*member) const {
            if (!object_) return std::nullopt;
            auto object = object_;
            return platform::ui::Binding<V>([object, member] { return (*object).*member; },
                                            [object, member](V v) { (*object).*member = std::move(v); });
        }

    private:
        std::shared_ptr<T> object_;
    };
    Wrapper projected() const { return Wrapper(get()); }

private:
    platform::ui::ObservedObject<T> observed_;
};

}  // namespace mirevan
