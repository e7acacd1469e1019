#include <Mirevan/Services/DatabaseStorage/QZPrivateThreadScheduler.h>

namespace mirevan {

QZPrivateThreadScheduler::QZPrivateThreadScheduler(const std::string& suffix)
    : thread_(platform::Scheduler::privateThread("thread." + suffix)) {}

std::shared_ptr<QZPrivateThreadScheduler> QZPrivateThreadScheduler::defaultScheduler() {
    static const auto scheduler = std::make_shared<QZPrivateThreadScheduler>("default");
    return scheduler;
}

}  // namespace mirevan
