#include "Net/LoopbackHost.h"

#include <algorithm>
#include <cctype>

namespace platform::net {

bool isLoopbackHostName(std::string_view host) {
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    constexpr std::string_view kName = "localhost";
    if (host.size() < kName.size()) return false;
    const std::string_view tail = host.substr(host.size() - kName.size());
    const bool endsInName = std::equal(tail.begin(), tail.end(), kName.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
    if (!endsInName) return false;
    if (host.size() == kName.size()) return true;
    // A name below it: a dot before "localhost" and a label (no empty one) before that dot.
    const std::string_view head = host.substr(0, host.size() - kName.size());
    return head.size() >= 2 && head.back() == '.' && head.front() != '.' &&
           head.find("..") == std::string_view::npos;
}

}  // namespace platform::net
