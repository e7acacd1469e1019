#pragma once

#include <Runtime/RunLoop.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace platform {

// A named thread that runs its own RunLoop until it is destroyed. Destruction runs the blocks already
// posted, then joins (or detaches, when the last owner lets go on the thread itself).
class Thread {
public:
    explicit Thread(std::string name);
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    const std::string& name() const { return name_; }
    const std::shared_ptr<RunLoop>& runLoop() const { return loop_; }
    void post(std::function<void()> work) { loop_->post(std::move(work)); }
    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

    // The name of the calling thread: "main" on the main thread, a Thread's name on it, else "".
    static std::string currentName();

private:
    std::string name_;
    std::shared_ptr<RunLoop> loop_;
    std::thread thread_;
};

}  // namespace platform
