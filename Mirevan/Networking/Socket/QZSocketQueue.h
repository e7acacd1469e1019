#pragma once

#include <Core/ErrorObject.h>

#include <deque>
#include <functional>
#include <memory>

namespace mirevan {

class QZSocketQueueDelegate {
public:
    virtual ~QZSocketQueueDelegate() = default;
    virtual bool maySocketQueueResume() = 0;
};

// Sends held back until the delegate lets them go. Each operation can also be dropped: it is then
// told why instead of being run.
class QZSocketQueue {
public:
    struct Operation {
        std::function<void()> run;
        std::function<void(const platform::ErrorObject&)> drop;
    };

    explicit QZSocketQueue(std::weak_ptr<QZSocketQueueDelegate> delegate = {})
        : delegate_(std::move(delegate)) {}
    void setDelegate(std::weak_ptr<QZSocketQueueDelegate> delegate) { delegate_ = std::move(delegate); }

    void enqueueOperation(Operation operation);
    // Runs every held operation in insertion order when the delegate allows it. Operations
    // enqueued while it runs join the end of the same pass.
    void startOperationIfPossible();
    // Drops every held operation with `error`, in insertion order.
    void dropAll(const platform::ErrorObject& error);

    std::size_t count() const { return operations_.size(); }

private:
    std::deque<Operation> operations_;
    std::weak_ptr<QZSocketQueueDelegate> delegate_;
    bool isRunning_ = false;
};

}  // namespace mirevan
