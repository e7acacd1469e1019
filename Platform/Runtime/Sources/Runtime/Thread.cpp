#include <Runtime/Thread.h>

#include <pthread.h>
#include <future>

namespace platform {
namespace {

thread_local std::string threadName;

}  // namespace

Thread::Thread(std::string name) : name_(std::move(name)), loop_(new RunLoop(true)) {
    std::promise<void> bound;
    auto ready = bound.get_future();
    thread_ = std::thread([loop = loop_, name = name_, &bound] {
        threadName = name;
        ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
        loop->bindToCurrentThread();
        bound.set_value();
        loop->run();
        loop->close();
    });
    ready.wait();
}

Thread::~Thread() {
    loop_->post([loop = std::weak_ptr<RunLoop>(loop_)] {
        if (auto strong = loop.lock()) strong->stop();
    });
    if (isCurrent()) {
        thread_.detach();
    } else {
        thread_.join();
    }
}

std::string Thread::currentName() {
    if (!threadName.empty()) return threadName;
    return RunLoop::isMainThread() ? "main" : "";
}

}  // namespace platform
