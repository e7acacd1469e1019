#pragma once

#include <Net/NetworkPath.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace platform::net {

// Tells whether and how the network can be reached, and reports every change. On this desktop the
// process starts on the path its interfaces show (a machine with any interface up counts as
// online: the local backend is reached over loopback); tests drive the state with setPath().
// Observers run on the thread that changed the path and should only hand work on.
class NetworkPathMonitor {
public:
    using Observer = std::function<void(const NetworkPath&)>;
    using ObserverId = std::uint64_t;

    static NetworkPathMonitor& shared();

    NetworkPath currentPath() const;
    // Sets the path and, when it differs, tells every observer.
    void setPath(NetworkPath path);

    ObserverId addObserver(Observer observer);
    void removeObserver(ObserverId id);

private:
    NetworkPathMonitor();

    mutable std::mutex mutex_;
    NetworkPath path_;
    std::map<ObserverId, std::shared_ptr<Observer>> observers_;
    ObserverId nextId_ = 1;
};

// Sets the shared monitor's path for its lifetime and restores the previous one (tests).
class NetworkPathScope {
public:
    explicit NetworkPathScope(NetworkPath path);
    ~NetworkPathScope();
    NetworkPathScope(const NetworkPathScope&) = delete;
    NetworkPathScope& operator=(const NetworkPathScope&) = delete;

private:
    NetworkPath previous_;
};

}  // namespace platform::net
