#include <Mirevan/Networking/Socket/QZSocketQueue.h>

#include <utility>

namespace mirevan {

void QZSocketQueue::enqueueOperation(Operation operation) {
    operations_.push_back(std::move(operation));
    startOperationIfPossible();
}

void QZSocketQueue::startOperationIfPossible() {
    if (isRunning_) return;
    auto delegate = delegate_.lock();
    if (!delegate || !delegate->maySocketQueueResume()) return;
    isRunning_ = true;
    while (!operations_.empty()) {
        Operation next = std::move(operations_.front());
        operations_.pop_front();
        if (next.run) next.run();
    }
    isRunning_ = false;
}

void QZSocketQueue::dropAll(const platform::ErrorObject& error) {
    auto dropped = std::exchange(operations_, {});
    for (auto& operation : dropped)
        if (operation.drop) operation.drop(error);
}

}  // namespace mirevan
