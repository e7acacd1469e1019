#pragma once

#include <functional>
#include <memory>

namespace platform::ui {

// Read and write access to a value owned elsewhere (a State, a model's field).
template <class T>
class Binding {
public:
    Binding(std::function<T()> get, std::function<void(T)> set)
        : get_(std::move(get)), set_(std::move(set)) {}
    static Binding constant(T value) {
        return Binding([value] { return value; }, [](T) {});
    }

    T get() const { return get_(); }
    void set(T value) const { set_(std::move(value)); }
    T operator*() const { return get(); }
    const Binding& operator=(T value) const {
        set(std::move(value));
        return *this;
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
};

}  // namespace platform::ui
