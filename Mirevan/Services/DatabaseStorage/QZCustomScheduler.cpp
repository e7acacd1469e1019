#include <Mirevan/Services/DatabaseStorage/QZCustomScheduler.h>

#include <Runtime/DispatchQueue.h>

#include <random>

namespace mirevan {

void QZCustomScheduler::cancelOthersAndSchedule(std::function<void()> block, double delay) {
    static thread_local std::mt19937 generator{std::random_device{}()};
    std::uint32_t id = generator();
    if (id == *scheduledOperationId_) ++id;  // a new job must never look like the one it replaces
    *scheduledOperationId_ = id;
    platform::DispatchQueue::main()->asyncAfter(delay, std::weak_ptr<std::uint32_t>(scheduledOperationId_),
                                                [id, block = std::move(block)](std::uint32_t scheduled) {
                                                    if (scheduled == id) block();
                                                });
}

}  // namespace mirevan
