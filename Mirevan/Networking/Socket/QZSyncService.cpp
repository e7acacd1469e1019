#include <Mirevan/Networking/Socket/QZSyncService.h>

#include <Logger/Logger.h>

#include <Reactive/Lifetime.h>
#include <Reactive/Observer.h>
#include <Runtime/Guard.h>

namespace mirevan {

std::shared_ptr<QZSyncService> QZSyncService::make(std::shared_ptr<QZSocketClient> socketClient,
                                                   QZSyncServiceInputs inputs) {
    auto service = std::make_shared<QZSyncService>(std::move(socketClient), std::move(inputs));
    service->wakeUp();
    return service;
}

QZSyncService::QZSyncService(std::shared_ptr<QZSocketClient> socketClient, QZSyncServiceInputs inputs)
    : socketClient_(std::move(socketClient)), inputs_(std::move(inputs)) {}

QZSyncService::~QZSyncService() {
    for (auto& observation : observations_) observation->dispose();
}

std::string QZSyncService::stringFromQZSyncState(QZSyncState state) const {
    switch (state) {
        case QZSyncState::idle:
            return inputs_.noReconnect && inputs_.noReconnect() ? "Idling" : "Waiting for connection";
        case QZSyncState::connecting:
            return "Connecting";
        case QZSyncState::notLoggedIn:
            return "Not logged in";
        case QZSyncState::connected:
            return "Connected";
    }
    throw std::logic_error("Not all cases are handled");
}

platform::SignalProducer<bool, platform::Never> QZSyncService::appStateChangeSignal() {
    return platform::SignalProducer<bool, platform::Never>(
        [](platform::Observer<bool, platform::Never> observer, platform::Lifetime lifetime) {
            auto& center = platform::NotificationCenter::defaultCenter();
            auto active = std::make_shared<platform::NotificationObservation>(
                center.addObserver(std::string(kQZApplicationDidBecomeActiveNotification), nullptr,
                                   [observer](const platform::Notification&) { observer.send(true); }));
            auto background = std::make_shared<platform::NotificationObservation>(
                center.addObserver(std::string(kQZApplicationDidEnterBackgroundNotification), nullptr,
                                   [observer](const platform::Notification&) { observer.send(false); }));
            lifetime += platform::AnyDisposable::make([active, background] {
                active->cancel();
                background->cancel();
            });
        });
}

platform::SignalProducer<bool, platform::Never> QZSyncService::connectedEvents() const {
    return syncState_.producer()
        .filter([](QZSyncState state) { return state == QZSyncState::connected; })
        .map([](QZSyncState) { return true; });
}

void QZSyncService::setSyncState(QZSyncState state) {
    if (syncState_.value() != state) syncState_.setValue(state);
}

void QZSyncService::wakeUp() {
    std::weak_ptr<QZSyncService> weak = weak_from_this();

    // Socket-down rule first, so that a reconnect on the same change leaves the state connecting.
    observations_.push_back(socketClient_->stateProperty().producer().skipRepeats().startWithValues(
        platform::guard(weak, [](QZSyncService& self, QZSocketClientState state) {
            self.socketState_ = state;
            if (state == QZSocketClientState::disconnected) self.setSyncState(QZSyncState::idle);
            self.evaluate();
        })));
    observations_.push_back(
        inputs_.reachability.startWithValues(platform::guard(weak, [](QZSyncService& self, bool reachable) {
            self.reachable_ = reachable;
            // A changed network path may have mended what the last attempts ran into.
            if (reachable) self.socketClient_->reconnectNow();
            self.evaluate();
        })));
    observations_.push_back(
        appStateChangeSignal().startWithValues(platform::guard(weak, [](QZSyncService& self, bool) {
            self.appStateSeen_ = true;
            self.evaluate();
        })));
    observations_.push_back(inputs_.userId.startWithValues(
        platform::guard(weak, [](QZSyncService& self, std::optional<std::string> userId) {
            self.userId_ = std::move(userId);
            self.userSeen_ = true;
            self.evaluate();
        })));
    observations_.push_back(inputs_.connectionForbidden.startWithValues(
        platform::guard(weak, [](QZSyncService& self, bool forbidden) {
            self.forbidden_ = forbidden;
            self.banSeen_ = true;
            self.evaluate();
        })));
    observations_.push_back(
        inputs_.sessionStarted.startWithValues(platform::guard(weak, [](QZSyncService& self, bool started) {
            if (started) self.setSyncState(QZSyncState::connected);
        })));

    // Entering the background does not disconnect; the end of the background time does.
    backgroundObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
        std::string(kQZApplicationDidEnterBackgroundNotification), nullptr,
        platform::guard(weak, [weak](QZSyncService& self, const platform::Notification&) {
            if (!self.inputs_.beginBackgroundTask) return;
            auto task = std::make_shared<int>(0);
            *task = self.inputs_.beginBackgroundTask(platform::guard(weak, [task](QZSyncService& self) {
                LogInfo("Background time is over: closing the socket", LogCategoryFlag::network);
                self.socketClient_->disconnect();
                if (self.inputs_.endBackgroundTask) self.inputs_.endBackgroundTask(*task);
            }));
        }));
}

void QZSyncService::evaluate() {
    const bool missingInput = !socketState_ || !reachable_ || !appStateSeen_ || !userSeen_ || !banSeen_;
    if (missingInput) return;
    const bool blocked = forbidden_ || !userId_ || userId_->empty();
    if (blocked) {
        socketClient_->disconnect();
        return;
    }
    const bool active = inputs_.isApplicationActive && inputs_.isApplicationActive();
    if (*socketState_ == QZSocketClientState::disconnected && *reachable_ && active) {
        setSyncState(QZSyncState::connecting);
        socketClient_->connect();
    }
}

}  // namespace mirevan
