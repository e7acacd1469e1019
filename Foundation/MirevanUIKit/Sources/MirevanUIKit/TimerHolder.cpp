#include <MirevanUIKit/TimerHolder.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>

namespace mirevan {

void TimerHolder::start() {
    platform::DispatchQueue::main()->async(weak_from_this(), &TimerHolder::begin);
}

void TimerHolder::stop() {
    platform::DispatchQueue::main()->async(weak_from_this(), &TimerHolder::end);
}

void TimerHolder::begin() {
    if (running_) return;  // a running holder keeps counting
    running_ = true;
    intervalFromStart = 0.0;
    scheduleTick(++run_);
}

void TimerHolder::end() {
    running_ = false;
    ++run_;
    intervalFromStart = std::nullopt;
}

void TimerHolder::scheduleTick(std::uint64_t run) {
    platform::DispatchQueue::main()->asyncAfter(interval, weak_from_this(), [run](TimerHolder& self) {
        if (!self.running_ || self.run_ != run) return;
        self.intervalFromStart = self.interval + self.intervalFromStart.value().value_or(0);
        self.scheduleTick(run);
    });
}

}  // namespace mirevan
