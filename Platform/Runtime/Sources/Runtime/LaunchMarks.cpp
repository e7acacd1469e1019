#include <Runtime/LaunchMarks.h>

#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace platform {

namespace {

int marksDescriptor() {
    static const int descriptor = [] {
        const char* named = std::getenv("MIREVAN_LAUNCH_MARKS_FD");
        if (!named || !*named) return -1;
        int fd = -1;
        const char* end = named + std::strlen(named);
        auto [at, failed] = std::from_chars(named, end, fd);
        return failed == std::errc() && at == end && fd > 2 ? fd : -1;
    }();
    return descriptor;
}

}  // namespace

void markLaunch(std::string_view name) {
    const int fd = marksDescriptor();
    if (fd < 0) return;
    static std::mutex mutex;
    static std::set<std::string, std::less<>> marked;
    std::lock_guard lock(mutex);
    if (!marked.emplace(name).second) return;
    std::string line(name);
    line += '\n';
    // One short write to a pipe is atomic; a launcher that has gone away is no concern of ours.
    for (std::size_t done = 0; done < line.size();) {
        ssize_t wrote = ::write(fd, line.data() + done, line.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return;
        done += std::size_t(wrote);
    }
}

}  // namespace platform
