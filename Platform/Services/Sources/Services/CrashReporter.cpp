#include <Services/CrashReporter.h>

namespace platform::services {

CrashReporter& CrashReporter::shared() {
    static CrashReporter reporter;
    return reporter;
}

CrashReporter::CrashReporter(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

void CrashReporter::log(std::string_view line) {
    std::lock_guard lock(mutex_);
    if (lines_.size() == capacity_) lines_.pop_front();
    lines_.emplace_back(line);
}

std::vector<std::string> CrashReporter::logLines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

void CrashReporter::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace platform::services
