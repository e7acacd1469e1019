#pragma once

#include <Core/ErrorObject.h>
#include <Core/JSONValue.h>
#include <ObjectStore/NotificationToken.h>
#include <Reactive/Disposable.h>
#include <Reactive/Never.h>
#include <Reactive/Signal.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::db {
class DatabaseInstance;
}

namespace mirevan {

class QZEntityStorageService;
class QZMessageEntity;
class QZPersistenceService;
class QZSocketClient;
struct QZSocketAnswer;

// Hands every incoming message to the newer layer (chat screen, voice call).
class QZPostmanNewMessageProducer {
public:
    QZPostmanNewMessageProducer();

    platform::Signal<std::shared_ptr<QZMessageEntity>, platform::Never> pipe() const { return pipe_.first; }
    void produceNewMessage(std::shared_ptr<QZMessageEntity> message) const {
        pipe_.second.send(std::move(message));
    }

private:
    std::pair<platform::Signal<std::shared_ptr<QZMessageEntity>, platform::Never>,
              platform::Observer<std::shared_ptr<QZMessageEntity>, platform::Never>>
        pipe_;
};
using PostmanNewMessageProducer = QZPostmanNewMessageProducer;

// Delivers the chat in both directions. While the socket is connected, own stored messages that
// wait (pending, or failed and past their back-off) are sent as "message" events and marked
// sending; a rejected send is failed and retried after a growing back-off, up to kMaxSendAttempts,
// after which it stays failed until the user resends it; a socket drop fails every send in flight
// so it goes again after the reconnect, and while the socket is down waiting messages show failed.
// Only the answer to a message's newest send moves it, and a failure never lowers a message that
// is no longer sending. Incoming "message" events are published and stored. Main thread only.
class QZPostmanService : public std::enable_shared_from_this<QZPostmanService> {
public:
    // Failed sends of one message after which it is no longer retried by itself.
    static constexpr std::int64_t kMaxSendAttempts = 10;

    QZPostmanService(std::shared_ptr<QZSocketClient> socketClient,
                     std::shared_ptr<QZPersistenceService> persistence,
                     std::shared_ptr<QZEntityStorageService> storage);

    // Starts receiving, failing interrupted sends, sending on connect and on every database change.
    void wakeUp();

    // Schedules a send pass on the main queue.
    void queryMessageSend();
    void performSend();
    void sendMessage(const QZMessageEntity& message);
    void sendMessageWithCompletion(const QZMessageEntity& message,
                                   std::function<void(const QZSocketAnswer&)> completion);
    // The message's JSON form; none (logged) when it cannot be made.
    static std::optional<platform::JSONValue> payloadForMessage(const QZMessageEntity& message);
    void markMessageWithIdAsFailed(const std::string& clientId);
    // A send the server refused as a duplicate: it holds the message already.
    void markDelivered(const std::string& clientId);
    // Sends a failed message again now, with a fresh count of attempts.
    void resendMessageWithClientId(const std::string& clientId);
    // Sends without storing; the answer's message (or none when it does not map) or the error.
    void sendVoiceRecognizedMessage(
        const QZMessageEntity& message,
        std::function<void(std::shared_ptr<QZMessageEntity>, std::optional<platform::ErrorObject>)>
            completion);
    void onNewMessage(const platform::JSONValue& payload);

    // The back-off before retrying after the n-th failed send, in seconds.
    static double backoffDelay(std::int64_t failedAttempts);

    const std::shared_ptr<QZPostmanNewMessageProducer>& messageProducer() const { return messageProducer_; }
    void setMessageProducer(std::shared_ptr<QZPostmanNewMessageProducer> producer) {
        messageProducer_ = std::move(producer);
    }

private:
    void setupMessageReceiving();
    void setupDeliveryFail();
    void setupMessageSendOnConnect();
    void setupDbWatcher();
    void markUnfinishedSendsAsFailed();
    void markPendingAsFailed(platform::db::DatabaseInstance& database);
    void handleSendAnswer(const std::string& clientId, std::uint64_t attempt, const QZSocketAnswer& answer);
    void store(const platform::JSONValue& messageJSON);

    std::shared_ptr<QZPostmanNewMessageProducer> messageProducer_;
    std::shared_ptr<QZSocketClient> socketClient_;
    std::shared_ptr<QZPersistenceService> persistence_;
    std::shared_ptr<QZEntityStorageService> storage_;
    platform::db::NotificationToken databaseObservation_;
    platform::DisposablePtr deliveryFail_;
    platform::DisposablePtr sendOnConnect_;
    bool sendPassScheduled_ = false;
    // The newest send attempt of each message whose answer is awaited.
    std::map<std::string, std::uint64_t> currentAttempt_;
    std::uint64_t lastAttempt_ = 0;
};

}  // namespace mirevan
