#include <Mirevan/Utilities/Reachability.h>

#include <Net/NetworkPathMonitor.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <Runtime/RunLoop.h>

namespace mirevan {

const std::shared_ptr<Reachability>& Reachability::shared() {
    static const auto reachability = create(platform::net::NetworkPathMonitor::shared());
    return reachability;
}

Reachability::Reachability(platform::net::NetworkPathMonitor& monitor) : monitor_(monitor) {}

std::shared_ptr<Reachability> Reachability::create(platform::net::NetworkPathMonitor& monitor) {
    std::shared_ptr<Reachability> reachability(new Reachability(monitor));
    std::weak_ptr<Reachability> weak = reachability;
    reachability->observer_ = monitor.addObserver(
        platform::guard(weak, [](Reachability& self, const platform::net::NetworkPath& path) {
            self.statusChanged(status(path));
        }));
    // The monitor's first report, as it comes after starting it.
    platform::DispatchQueue::main()->async(
        weak, [&monitor](Reachability& self) { self.statusChanged(status(monitor.currentPath())); });
    return reachability;
}

Reachability::~Reachability() {
    monitor_.removeObserver(observer_);
}

void Reachability::statusChanged(Status status) {
    const bool reachable = status != Status::notReachable;
    if (platform::RunLoop::isMainThread()) {
        isReachable_.setValue(reachable);
        return;
    }
    platform::DispatchQueue::main()->async(
        weak_from_this(), [reachable](Reachability& self) { self.isReachable_.setValue(reachable); });
}

Reachability::Status Reachability::status(const platform::net::NetworkPath& path) {
    if (path.status != platform::net::NetworkPath::Status::satisfied) return Status::notReachable;
    return path.isCellularOnly() ? Status::viaWWAN : Status::viaWiFi;
}

}  // namespace mirevan
