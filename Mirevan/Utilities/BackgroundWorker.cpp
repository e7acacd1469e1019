#include <Mirevan/Utilities/BackgroundWorker.h>

#include <Core/UUID.h>
#include <Runtime/Thread.h>

namespace mirevan {

BackgroundWorker::BackgroundWorker() = default;

BackgroundWorker::~BackgroundWorker() = default;

void BackgroundWorker::start() {
    if (thread_) return;
    thread_ = std::make_shared<platform::Thread>("BackgroundWorker-" + platform::UUID().uuidString());
}

void BackgroundWorker::perform(std::function<void()> block) {
    if (!thread_) return;
    std::any object = std::move(block);
    thread_->post([object = std::move(object)] { runBlock(object); });
}

void BackgroundWorker::cancel() {
    thread_.reset();
}

void BackgroundWorker::runBlock(const std::any& object) {
    if (const auto* block = std::any_cast<std::function<void()>>(&object); block && *block) (*block)();
}

}  // namespace mirevan
