#include <Mirevan/Utilities/SerialOperationQueue.h>

#include <Runtime/DispatchQueue.h>

#include <algorithm>

namespace mirevan {

std::shared_ptr<SerialOperationQueue> SerialOperationQueue::create() {
    std::shared_ptr<SerialOperationQueue> queue(new SerialOperationQueue());
    queue->processNext();
    return queue;
}

void SerialOperationQueue::add(bool isFlushable, Action action) {
    operationsQueue_.push_back({std::move(action), isFlushable});
    processNext();
}

void SerialOperationQueue::setPaused(bool paused) {
    isPaused_ = paused;
    processNext();
}

void SerialOperationQueue::flush() {
    std::erase_if(operationsQueue_, [](const Operation& operation) { return operation.isFlushable; });
}

void SerialOperationQueue::processNext() {
    if (isPaused_ || lockedByOperation_ || operationsQueue_.empty()) return;
    Operation operation = std::move(operationsQueue_.front());
    operationsQueue_.pop_front();
    lockedByOperation_ = true;
    std::weak_ptr<SerialOperationQueue> weakSelf = weak_from_this();
    auto token = std::make_shared<Token>([weakSelf] {
        platform::DispatchQueue::main()->async(weakSelf, [](SerialOperationQueue& self) {
            self.lockedByOperation_ = false;
            self.processNext();
        });
    });
    platform::DispatchQueue::main()->async([action = std::move(operation.action), token] { action(token); });
}

}  // namespace mirevan
