#include <Utilities/SerialTaskQueue.h>

namespace mirevan {

SerialTaskQueue::~SerialTaskQueue() {
    std::deque<std::shared_ptr<Waiter>> waiting;
    {
        std::lock_guard lock(state_->mutex);
        waiting.swap(state_->queue);
    }
    for (const auto& waiter : waiting) {
        waiter->continuation->resumeThrowing(platform::CancellationError());
    }
}

void SerialTaskQueue::setPaused(bool paused) {
    std::shared_ptr<Waiter> next;
    {
        std::lock_guard lock(state_->mutex);
        state_->isPaused = paused;
        if (!paused) next = state_->nextLocked();
    }
    resume(next);
}

std::shared_ptr<SerialTaskQueue::Waiter> SerialTaskQueue::State::nextLocked() {
    if (queue.empty() || isTaskInProgress || isPaused) return nullptr;
    auto waiter = std::move(queue.front());
    queue.pop_front();
    isTaskInProgress = true;
    return waiter;
}

void SerialTaskQueue::State::giveTurnBack() {
    std::shared_ptr<Waiter> next;
    {
        std::lock_guard lock(mutex);
        isTaskInProgress = false;
        next = nextLocked();
    }
    resume(next);
}

}  // namespace mirevan
