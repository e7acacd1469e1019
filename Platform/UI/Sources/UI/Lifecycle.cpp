#include <UI/Lifecycle.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>

namespace platform::ui {

namespace {

class OnAppear final : public ContentModifier {
public:
    OnAppear(AnyView c, std::function<void()> appear, std::function<void()> disappear)
        : ContentModifier(std::move(c)), appear_(std::move(appear)), disappear_(std::move(disappear)) {}
    bool isTransparent() const override { return true; }
    void mounted(Element& e) const override {
        if (appear_) e.host().enqueueAfterUpdate(appear_);
    }
    void unmounted(Element& e) const override {
        if (disappear_) e.host().enqueueAfterUpdate(disappear_);
    }

private:
    std::function<void()> appear_, disappear_;
};

class TaskModifier final : public ContentModifier {
public:
    TaskModifier(AnyView c, ViewId id, std::function<Task<void>()> operation, TaskPriority priority)
        : ContentModifier(std::move(c)),
          id_(std::move(id)),
          operation_(std::move(operation)),
          priority_(priority) {}
    bool isTransparent() const override { return true; }

    struct Running {
        Task<void> task;
        ~Running() { task.cancel(); }
    };
    void start(Element& e) const {
        auto running = std::make_shared<Running>();
        e.data() = running;
        // Started after the update, like an appearance callback.
        e.host().enqueueAfterUpdate(platform::guard(
            std::weak_ptr<Running>(running), [operation = operation_, priority = priority_](Running& r) {
                r.task = operation().start(DispatchQueue::main(), priority);
            }));
    }
    void mounted(Element& e) const override { start(e); }
    void updated(Element& e, const Primitive& previous) const override {
        if (static_cast<const TaskModifier&>(previous).id_ == id_) return;
        e.data().reset();  // cancels the running operation
        start(e);
    }
    void unmounted(Element& e) const override { e.data().reset(); }

private:
    ViewId id_;
    std::function<Task<void>()> operation_;
    TaskPriority priority_;
};

}  // namespace

Modifier onAppear(std::function<void()> action) {
    return Modifier([action](AnyView c) { return AnyView(OnAppear(std::move(c), action, nullptr)); });
}

Modifier onDisappear(std::function<void()> action) {
    return Modifier([action](AnyView c) { return AnyView(OnAppear(std::move(c), nullptr, action)); });
}

Modifier task(std::function<Task<void>()> operation, TaskPriority priority) {
    return task(ViewId(), operation, priority);
}

Modifier task(ViewId id, std::function<Task<void>()> operation, TaskPriority priority) {
    return Modifier([=](AnyView c) { return AnyView(TaskModifier(std::move(c), id, operation, priority)); });
}

}  // namespace platform::ui
