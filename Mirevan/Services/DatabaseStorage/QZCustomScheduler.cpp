#include <Mirevan/Services/DatabaseStorage/QZCustomScheduler.h>

#include <Runtime/DispatchQueue.h>

#include <random>

namespace mirevan {

void QZCustomScheduler::cancelOthersAndSchedule(std::function<void()> block, double delay) {
    static thread_local std::mt19937 generator{std::random_device{}()};
    std::uint32_t id = generator();
    if (id == *scheduledOperationId_) ++id;  // a new job must never look like the one it replaces
    *scheduledOperationId_ = id;
    std::weak_ptr<std::uint32_t> current = scheduledOperationId_;
    platform::DispatchQueue::main()->asyncAfter(delay, [current, id, block = std::move(block)] {
        const auto scheduled = current.lock();
        if (scheduled && *scheduled == id) block();
    });
}

}  // namespace mirevan
