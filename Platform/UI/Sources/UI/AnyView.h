#pragma once

#include <UI/Layout.h>
#include <UI/ViewId.h>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

namespace platform::ui {

class AnyView;
class Element;
class Primitive;

// A declarative view: a value with `AnyView body() const` (any view type may be returned), or one
// of the built-in primitives (Text, stacks, modifiers…).
template <class V>
concept View = std::derived_from<V, Primitive> || requires(const V& v) {
    v.body();
};

namespace detail {

// The copy of a composite view that the host keeps for one identity; its state wrappers bind to the
// element while the copy is made.
class ViewStorage {
public:
    virtual ~ViewStorage() = default;
    virtual AnyView body() const = 0;
    virtual void assign(const void* value) = 0;
    virtual bool equals(const void* value) const = 0;
};

class ViewBox {
public:
    virtual ~ViewBox() = default;
    virtual std::type_index type() const = 0;
    virtual const Primitive* primitive() const = 0;
    virtual const void* value() const = 0;
    virtual std::unique_ptr<ViewStorage> makeStorage(Element& element) const = 0;
};

// Marks the memory of a view copy that an element owns, so the state wrappers copied into it bind
// to that element (keyed by their offset in the view).
class BindingScope {
public:
    BindingScope(Element& element, const void* begin, std::size_t size);
    ~BindingScope();
    BindingScope(const BindingScope&) = delete;
    BindingScope& operator=(const BindingScope&) = delete;

    // The scope whose memory holds `address`, if any; `offset` receives its offset.
    static BindingScope* containing(const void* address, std::size_t& offset);
    Element& element() const { return element_; }

private:
    Element& element_;
    const char* begin_;
    std::size_t size_;
    BindingScope* previous_;
};

template <class V>
class CompositeStorage final : public ViewStorage {
public:
    CompositeStorage(Element& element, const V& value) : element_(element) { emplace(value); }
    AnyView body() const override;
    void assign(const void* value) override { emplace(*static_cast<const V*>(value)); }
    bool equals(const void* value) const override {
        if constexpr (std::equality_comparable<V>) return *value_ == *static_cast<const V*>(value);
        return false;
    }

private:
    void emplace(const V& value) {
        value_.reset();
        BindingScope scope(element_, &value_, sizeof value_);
        value_.emplace(value);
    }
    Element& element_;
    std::optional<V> value_;
};

template <class V>
class TypedViewBox final : public ViewBox {
public:
    explicit TypedViewBox(V v) : value_(std::move(v)) {}
    std::type_index type() const override { return typeid(V); }
    const Primitive* primitive() const override {
        if constexpr (std::derived_from<V, Primitive>) return &value_;
        return nullptr;
    }
    const void* value() const override { return &value_; }
    std::unique_ptr<ViewStorage> makeStorage(Element& element) const override {
        if constexpr (std::derived_from<V, Primitive>)
            return nullptr;
        else
            return std::make_unique<CompositeStorage<V>>(element, value_);
    }

private:
    V value_;
};

}  // namespace detail

// Any view, type-erased. Every view converts to it; the identity of the wrapped type still counts
// (two different types at one place are two different views).
class AnyView {
public:
    AnyView();  // an empty view
    template <View V>
    requires(!std::same_as<std::decay_t<V>, AnyView>) AnyView(V view)  // NOLINT: views convert implicitly
        : box_(std::make_shared<detail::TypedViewBox<V>>(std::move(view))) {}

    std::type_index type() const { return box_->type(); }
    const Primitive* primitive() const { return box_->primitive(); }
    const detail::ViewBox& box() const { return *box_; }
    template <class V>
    const V* as() const {
        return type() == typeid(V) ? static_cast<const V*>(box_->value()) : nullptr;
    }

private:
    std::shared_ptr<const detail::ViewBox> box_;
};

template <class V>
AnyView detail::CompositeStorage<V>::body() const {
    return AnyView(value_->body());
}

// A modification applied with `|`: `Text("Hi") | padding(10) | background(Color::red())`. A package
// adds one by writing a function that returns a Modifier, named after the view operation.
class Modifier {
public:
    explicit Modifier(std::function<AnyView(AnyView)> apply) : apply_(std::move(apply)) {}
    AnyView operator()(AnyView content) const { return apply_(std::move(content)); }

private:
    std::function<AnyView(AnyView)> apply_;
};

inline AnyView operator|(AnyView content, const Modifier& modifier) {
    return modifier(std::move(content));
}

}  // namespace platform::ui
