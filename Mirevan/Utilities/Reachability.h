#pragma once

#include <Core/Number.h>
#include <Reactive/MutableProperty.h>
#include <Reactive/Never.h>
#include <Reactive/Signal.h>

#include <cstdint>
#include <memory>

namespace platform::net {
class NetworkPathMonitor;
struct NetworkPath;
}  // namespace platform::net

namespace mirevan {

// Whether the device can reach the network, for both layers of the app. Written on the main
// thread only; starts false and follows the network path monitor from its first report on, in
// which only "not reachable" counts as unreachable.
class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    // The monitor's status as the object layer's networking library reports it.
    enum class Status : int { notDetermined = -1, notReachable = 0, viaWWAN = 1, viaWiFi = 2 };

    static const std::shared_ptr<Reachability>& shared();
    static std::shared_ptr<Reachability> create(platform::net::NetworkPathMonitor& monitor);
    ~Reachability();

    const platform::MutableProperty<bool>& isReachable() const { return isReachable_; }
    bool isReachableValue() const { return isReachable_.value(); }
    // Every later change of the value; nothing on subscription.
    platform::Signal<bool, platform::Never> reachabilitySignal() const { return isReachable_.signal(); }

    // The object layer's forms: the value and its later changes boxed as numbers.
    std::shared_ptr<const platform::Number> isReachableValueBoxed() const {
        return platform::Number::make(isReachable_.value());
    }
    platform::Signal<std::shared_ptr<const platform::Number>, platform::Never> reachabilitySignalBoxed()
        const {
        return reachabilitySignal().map([](bool reachable) { return platform::Number::make(reachable); });
    }

    // A status report of the monitor: applied at once on the main thread, else posted to it.
    void statusChanged(Status status);
    static Status status(const platform::net::NetworkPath& path);

private:
    explicit Reachability(platform::net::NetworkPathMonitor& monitor);

    platform::net::NetworkPathMonitor& monitor_;
    std::uint64_t observer_ = 0;
    platform::MutableProperty<bool> isReachable_{false};
};

using QZReachability = Reachability;

}  // namespace mirevan
