#pragma once

#include <Runtime/Clock.h>
#include <Runtime/RunLoop.h>

#include <functional>
#include <memory>

namespace platform::ui {

// A one-shot timer on the platform clock whose work runs on the main run loop. Stopping it, starting
// it again or destroying it drops work that has not run yet, even if the clock has already fired.
class MainTimer {
public:
    MainTimer() = default;
    MainTimer(const MainTimer&) = delete;
    MainTimer& operator=(const MainTimer&) = delete;
    ~MainTimer() { stop(); }

    void start(double delay, std::function<void()> work) {
        stop();
        auto token = std::make_shared<bool>(true);
        token_ = token;
        std::weak_ptr<bool> weak = token;
        clock_ = Clock::shared();
        id_ = clock_->schedule(clock_->uptime() + delay, [weak, work = std::move(work)] {
            RunLoop::main()->post([weak, work] {
                if (weak.lock()) work();
            });
        });
    }
    void stop() {
        if (clock_ && id_) clock_->cancel(id_);
        id_ = 0;
        token_.reset();
    }
    bool isActive() const { return token_ != nullptr; }

private:
    std::shared_ptr<Clock> clock_;
    TimerId id_ = 0;
    std::shared_ptr<bool> token_;
};

}  // namespace platform::ui
