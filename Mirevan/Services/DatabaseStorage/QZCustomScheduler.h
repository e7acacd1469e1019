#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace mirevan {

// Runs the last of several jobs scheduled in a row: scheduling again before the delay has passed
// cancels the earlier job. Used on the main thread.
class QZCustomScheduler {
public:
    // After `delay` seconds on the main queue, runs `block` unless another job was scheduled meanwhile.
    void cancelOthersAndSchedule(std::function<void()> block, double delay);

    std::uint32_t scheduledOperationId() const { return *scheduledOperationId_; }

private:
    std::shared_ptr<std::uint32_t> scheduledOperationId_ = std::make_shared<std::uint32_t>(0);
};

}  // namespace mirevan
