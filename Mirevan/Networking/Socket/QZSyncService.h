#pragma once

#include <Mirevan/Networking/Socket/QZSocketClient.h>

#include <Core/NotificationCenter.h>
#include <Reactive/Disposable.h>
#include <Reactive/MutableProperty.h>
#include <Reactive/Never.h>
#include <Reactive/Property.h>
#include <Reactive/SignalProducer.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevan {

enum class QZSyncState : unsigned { idle = 0, connecting = 1, notLoggedIn = 2, connected = 3 };

// The platform's application posts it.
inline constexpr std::string_view kQZApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";

// What decides whether the chat channel may be open, as the services around it publish it.
struct QZSyncServiceInputs {
    // Whether the network is reachable, on each change (nothing is replayed at start).
    platform::SignalProducer<bool, platform::Never> reachability =
        platform::SignalProducer<bool, platform::Never>::never();
    // The signed-in user id, current value first.
    platform::SignalProducer<std::optional<std::string>, platform::Never> userId =
        platform::SignalProducer<std::optional<std::string>, platform::Never>::value(std::nullopt);
    // The forced-update ban, current value first.
    platform::SignalProducer<bool, platform::Never> connectionForbidden =
        platform::SignalProducer<bool, platform::Never>::value(false);
    // Whether the session has started, current value first.
    platform::SignalProducer<bool, platform::Never> sessionStarted =
        platform::SignalProducer<bool, platform::Never>::value(false);
    // Read at each evaluation.
    std::function<bool()> isApplicationActive;
    std::function<bool()> noReconnect;
    // Background time from the system: begin answers a task id; the expiration handler may run later.
    std::function<int(std::function<void()> expiration)> beginBackgroundTask;
    std::function<void(int)> endBackgroundTask;
};

// Decides when the socket connects and disconnects, and publishes the sync state that tells the
// app whether the chat channel is usable: it connects whenever the network is reachable, the
// application active, a user signed in and no forced update forbids it; it disconnects when there
// is no user or the ban is on, and when the system ends the application's background time.
class QZSyncService : public std::enable_shared_from_this<QZSyncService> {
public:
    static std::shared_ptr<QZSyncService> make(std::shared_ptr<QZSocketClient> socketClient,
                                               QZSyncServiceInputs inputs);
    QZSyncService(std::shared_ptr<QZSocketClient> socketClient, QZSyncServiceInputs inputs);
    ~QZSyncService();

    QZSyncState syncState() const { return syncState_.value(); }
    // Current value, then changes.
    platform::Property<QZSyncState> syncStateProperty() const { return syncState_; }
    // A value each time the started session is (again) connected.
    platform::SignalProducer<bool, platform::Never> connectedEvents() const;

    std::string stringFromQZSyncState(QZSyncState state) const;

    // A value on every "did become active" and "did enter background" of the application.
    static platform::SignalProducer<bool, platform::Never> appStateChangeSignal();

private:
    void wakeUp();
    void setSyncState(QZSyncState state);
    void evaluate();

    std::shared_ptr<QZSocketClient> socketClient_;
    QZSyncServiceInputs inputs_;
    platform::MutableProperty<QZSyncState> syncState_{QZSyncState::idle};
    std::optional<QZSocketClientState> socketState_;
    std::optional<bool> reachable_;
    bool appStateSeen_ = false;
    std::optional<std::string> userId_;
    bool forbidden_ = false;
    bool userSeen_ = false;
    bool banSeen_ = false;
    std::vector<platform::DisposablePtr> observations_;
    platform::NotificationObservation backgroundObservation_;
};

}  // namespace mirevan
