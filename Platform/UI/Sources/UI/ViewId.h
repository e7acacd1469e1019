#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace platform::ui {

// A type-erased hashable, equatable identity value (an explicit `id` or a ForEach element's id).
class ViewId {
public:
    ViewId() = default;
    template <class T>
    requires(!std::same_as<std::decay_t<T>, ViewId>) ViewId(T value)  // NOLINT: any hashable value is an id
        : box_(std::make_shared<Box<std::decay_t<T>>>(std::move(value))) {}
    ViewId(const char* s) : ViewId(std::string(s)) {}  // NOLINT

    bool isEmpty() const { return !box_; }
    std::size_t hash() const { return box_ ? box_->hash() : 0; }
    friend bool operator==(const ViewId& a, const ViewId& b) {
        if (!a.box_ || !b.box_) return !a.box_ && !b.box_;
        return a.box_->type() == b.box_->type() && a.box_->equals(*b.box_);
    }

private:
    struct Base {
        virtual ~Base() = default;
        virtual std::type_index type() const = 0;
        virtual std::size_t hash() const = 0;
        virtual bool equals(const Base& other) const = 0;
    };
    template <class T>
    struct Box final : Base {
        explicit Box(T v) : value(std::move(v)) {}
        T value;
        std::type_index type() const override { return typeid(T); }
        std::size_t hash() const override { return std::hash<T>{}(value); }
        bool equals(const Base& other) const override {
            return value == static_cast<const Box&>(other).value;
        }
    };
    std::shared_ptr<const Base> box_;
};

struct ViewIdHash {
    std::size_t operator()(const ViewId& id) const { return id.hash(); }
};

}  // namespace platform::ui
