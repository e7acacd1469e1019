#pragma once

#include <any>
#include <functional>
#include <memory>

namespace platform {
class Thread;
}

namespace mirevan {

// Owns one named thread with its own run loop; blocks performed on it run one at a time, in the
// order they were performed. A block must not wait for another block of the same worker.
class BackgroundWorker {
public:
    BackgroundWorker();
    ~BackgroundWorker();

    // Creates and starts the thread, named "BackgroundWorker-<UUID>". Called once after creation.
    void start();
    // Runs `block` on the worker's thread, without waiting for it.
    void perform(std::function<void()> block);
    // Ends the thread after the blocks already performed.
    void cancel();

    // Calls the object when it is a block; anything else is ignored.
    static void runBlock(const std::any& object);

    const std::shared_ptr<platform::Thread>& thread() const { return thread_; }

private:
    std::shared_ptr<platform::Thread> thread_;
};

}  // namespace mirevan
