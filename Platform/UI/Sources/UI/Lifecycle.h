#pragma once

#include <UI/ContentModifier.h>
#include <UI/ViewHost.h>

#include <Reactive/Sink.h>
#include <Runtime/Guard.h>
#include <Runtime/Task.h>

namespace platform::ui {

// Runs after the update in which the view came into the tree.
Modifier onAppear(std::function<void()> action);
// Runs after the update in which the view left the tree.
Modifier onDisappear(std::function<void()> action);
// Starts an asynchronous operation on the main queue when the view appears and cancels it when the
// view disappears; with an id, a new id cancels the running operation and starts it again.
Modifier task(std::function<Task<void>()> operation, TaskPriority priority = TaskPriority::userInitiated);
Modifier task(ViewId id, std::function<Task<void>()> operation,
              TaskPriority priority = TaskPriority::userInitiated);

namespace detail {

// Calls `action(old, new)` after an update in which the value changed; the initial value calls
// nothing unless `initial` is set (then `action(value, value)` runs after the first appearance).
template <std::equality_comparable T>
class OnChange final : public ContentModifier {
public:
    OnChange(AnyView c, T value, bool initial, std::function<void(const T&, const T&)> action)
        : ContentModifier(std::move(c)),
          value_(std::move(value)),
          initial_(initial),
          action_(std::move(action)) {}
    bool isTransparent() const override { return true; }
    void mounted(Element& e) const override {
        if (!initial_) return;
        e.host().enqueueAfterUpdate([action = action_, v = value_] { action(v, v); });
    }
    void updated(Element& e, const Primitive& previous) const override {
        const auto& old = static_cast<const OnChange&>(previous).value_;
        if (old == value_) return;
        e.host().enqueueAfterUpdate([action = action_, old, now = value_] { action(old, now); });
    }

private:
    T value_;
    bool initial_;
    std::function<void(const T&, const T&)> action_;
};

// Subscribes once per identity; each value runs the action of the latest update.
template <class Output>
class OnReceive final : public ContentModifier {
public:
    using Subscribe = std::function<std::shared_ptr<void>(std::function<void(Output)>)>;
    OnReceive(AnyView c, Subscribe subscribe, std::function<void(Output)> action)
        : ContentModifier(std::move(c)), subscribe_(std::move(subscribe)), action_(std::move(action)) {}
    bool isTransparent() const override { return true; }
    struct Data {
        std::function<void(Output)> action;
        std::shared_ptr<void> subscription;
    };
    void mounted(Element& e) const override {
        auto data = std::make_shared<Data>();
        data->action = action_;
        e.data() = data;
        data->subscription = subscribe_(platform::guard(
            std::weak_ptr<Data>(data), [](Data& d, Output value) { d.action(std::move(value)); }));
    }
    void updated(Element& e, const Primitive&) const override {
        if (auto* d = std::any_cast<std::shared_ptr<Data>>(&e.data())) (*d)->action = action_;
    }
    void unmounted(Element& e) const override { e.data().reset(); }

private:
    Subscribe subscribe_;
    std::function<void(Output)> action_;
};

}  // namespace detail

template <std::equality_comparable T>
Modifier onChange(T value, std::function<void(const T&, const T&)> action, bool initial = false) {
    return Modifier(
        [=](AnyView c) { return AnyView(detail::OnChange<T>(std::move(c), value, initial, action)); });
}

// Runs `action` with every value the publisher sends, on the thread it sends on.
template <Publisher P>
Modifier onReceive(P publisher, std::function<void(typename P::Output)> action) {
    using Output = typename P::Output;
    typename detail::OnReceive<Output>::Subscribe subscribe =
        [publisher](std::function<void(Output)> onValue) {
            auto cancellable = publisher | sink([onValue](Output v) { onValue(std::move(v)); });
            return std::static_pointer_cast<void>(
                std::make_shared<decltype(cancellable)>(std::move(cancellable)));
        };
    return Modifier(
        [=](AnyView c) { return AnyView(detail::OnReceive<Output>(std::move(c), subscribe, action)); });
}

}  // namespace platform::ui
