#pragma once

#include <Reactive/ObservableObject.h>
#include <Reactive/Published.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace mirevan {

// A repeating timer on the main run loop that views own as state: while running it publishes how much
// nominal time has passed since the start (0, then one interval more at each tick, however late the
// tick); while stopped, nil. Start and stop take effect on the main queue; make it with make_shared.
class TimerHolder : public platform::ObservableObject, public std::enable_shared_from_this<TimerHolder> {
public:
    explicit TimerHolder(double interval) : interval(interval) {}

    const double interval;
    // Every assignment is published, a repeated nil too.
    platform::Published<std::optional<double>> intervalFromStart{this, std::nullopt};
    bool isRunning() const { return running_; }

    void start();
    void stop();
    void restart() {
        stop();
        start();
    }

private:
    void begin();
    void end();
    void scheduleTick(std::uint64_t run);
    bool running_ = false;
    std::uint64_t run_ = 0;  // a tick scheduled for an earlier run does nothing
};

}  // namespace mirevan
