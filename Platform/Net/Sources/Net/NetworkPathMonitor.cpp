#include "Net/NetworkPathMonitor.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace platform::net {
namespace {

NetworkPath pathFromInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkPath{};
    NetworkPath path{NetworkPath::Status::unsatisfied, {}, false, false};
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!(entry->ifa_flags & IFF_UP) || !(entry->ifa_flags & IFF_RUNNING)) continue;
        const std::string_view name = entry->ifa_name ? entry->ifa_name : "";
        NetworkPath::InterfaceType type = NetworkPath::InterfaceType::other;
        if (entry->ifa_flags & IFF_LOOPBACK) {
            type = NetworkPath::InterfaceType::loopback;
        } else if (name.starts_with("wl")) {
            type = NetworkPath::InterfaceType::wifi;
        } else if (name.starts_with("en") || name.starts_with("eth")) {
            type = NetworkPath::InterfaceType::wiredEthernet;
        } else if (name.starts_with("ww")) {
            type = NetworkPath::InterfaceType::cellular;
        }
        if (!path.usesInterfaceType(type)) path.availableInterfaces.push_back(type);
        path.status = NetworkPath::Status::satisfied;
    }
    freeifaddrs(list);
    return path;
}

}  // namespace

bool NetworkPath::usesInterfaceType(InterfaceType type) const {
    return std::find(availableInterfaces.begin(), availableInterfaces.end(), type) !=
           availableInterfaces.end();
}

bool NetworkPath::isCellularOnly() const {
    return !availableInterfaces.empty() &&
           std::all_of(availableInterfaces.begin(), availableInterfaces.end(),
                       [](InterfaceType type) { return type == InterfaceType::cellular; });
}

NetworkPathMonitor& NetworkPathMonitor::shared() {
    static NetworkPathMonitor* monitor =
        new NetworkPathMonitor();  // lives until exit, used by the network thread
    return *monitor;
}

NetworkPathMonitor::NetworkPathMonitor() : path_(pathFromInterfaces()) {}

NetworkPath NetworkPathMonitor::currentPath() const {
    std::lock_guard lock(mutex_);
    return path_;
}

void NetworkPathMonitor::setPath(NetworkPath path) {
    std::vector<std::shared_ptr<Observer>> toTell;
    {
        std::lock_guard lock(mutex_);
        if (path_ == path) return;
        path_ = path;
        for (const auto& [id, observer] : observers_) toTell.push_back(observer);
    }
    for (const auto& observer : toTell) (*observer)(path);
}

NetworkPathMonitor::ObserverId NetworkPathMonitor::addObserver(Observer observer) {
    std::lock_guard lock(mutex_);
    const ObserverId id = nextId_++;
    observers_[id] = std::make_shared<Observer>(std::move(observer));
    return id;
}

void NetworkPathMonitor::removeObserver(ObserverId id) {
    std::lock_guard lock(mutex_);
    observers_.erase(id);
}

NetworkPathScope::NetworkPathScope(NetworkPath path) : previous_(NetworkPathMonitor::shared().currentPath()) {
    NetworkPathMonitor::shared().setPath(std::move(path));
}

NetworkPathScope::~NetworkPathScope() {
    NetworkPathMonitor::shared().setPath(previous_);
}

}  // namespace platform::net
