#include <Runtime/Detail/TaskContext.h>

#include <algorithm>

namespace platform::detail {
namespace {

thread_local TaskContext* current = nullptr;

}  // namespace

std::shared_ptr<TaskContext> TaskContext::makeChild(const std::shared_ptr<TaskContext>& parent,
                                                    std::optional<TaskPriority> priority) {
    auto child =
        std::make_shared<TaskContext>(priority.value_or(parent ? parent->priority() : TaskPriority::medium));
    if (parent) parent->addChild(child);
    return child;
}

void TaskContext::cancel() {
    if (cancelled_.exchange(true, std::memory_order_acq_rel)) return;
    std::vector<std::pair<HandlerId, std::function<void()>>> handlers;
    std::vector<std::weak_ptr<TaskContext>> children;
    {
        std::lock_guard lock(mutex_);
        handlers.swap(handlers_);
        children.swap(children_);
    }
    // Innermost first: an await in progress ends as cancelled before an outer handler stops the work
    // whose own answer would otherwise end it first.
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) it->second();
    for (auto& weak : children) {
        if (auto child = weak.lock()) child->cancel();
    }
}

TaskContext::HandlerId TaskContext::addCancellationHandler(std::function<void()> handler) {
    {
        std::lock_guard lock(mutex_);
        if (!isCancelled()) {
            const auto id = nextHandlerId_++;
            handlers_.emplace_back(id, std::move(handler));
            return id;
        }
    }
    handler();
    return 0;
}

void TaskContext::removeCancellationHandler(HandlerId id) {
    if (id == 0) return;
    std::function<void()> removed;  // destroyed after the lock is released
    std::lock_guard lock(mutex_);
    auto found = std::find_if(handlers_.begin(), handlers_.end(),
                              [&](const auto& entry) { return entry.first == id; });
    if (found == handlers_.end()) return;
    removed = std::move(found->second);
    handlers_.erase(found);
}

void TaskContext::addChild(const std::shared_ptr<TaskContext>& child) {
    {
        std::lock_guard lock(mutex_);
        if (!isCancelled()) {
            // Forget children that ended, now and then, so a long-lived task does not collect them.
            if (children_.size() >= pruneAt_) {
                std::erase_if(children_, [](const auto& weak) { return weak.expired(); });
                pruneAt_ = std::max<std::size_t>(16, children_.size() * 2);
            }
            children_.push_back(child);
            return;
        }
    }
    child->cancel();
}

TaskContext* currentContext() {
    return current;
}

CurrentContextScope::CurrentContextScope(TaskContext* context) : previous_(current) {
    current = context;
}
CurrentContextScope::~CurrentContextScope() {
    current = previous_;
}

}  // namespace platform::detail
