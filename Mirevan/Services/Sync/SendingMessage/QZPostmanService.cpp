#include "Mirevan/Services/Sync/SendingMessage/QZPostmanService.h"

#include <Mirevan/Model/Entities/QZImagesUploadingBatchEntity.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Services/Entities/QZEntityMapperService.h>
#include <Mirevan/Services/Entities/QZPersistenceService.h>
#include <Mirevan/Services/Sync/QZMessageStatus.h>

#include <Core/Date.h>
#include <Logger/Logger.h>
#include <ObjectStore/Configuration.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace mirevan {

namespace {

using namespace message_status;
// The server's error code for a message whose client id it already holds.
constexpr std::int64_t kDuplicateMessageCode = 11000;
constexpr std::int64_t kOwnMessage = 0;
constexpr std::int64_t kVoiceRecognized = 6, kVoiceRecord = 7;
// The retry timer fires this long after the back-off, so the pass it triggers finds it over.
constexpr double kRetryMargin = 0.15;
// A message that has used up its attempts waits until it is resent by hand.
constexpr double kNeverByItself = std::numeric_limits<double>::max();

double now() {
    return platform::Date::now().timeIntervalSince1970();
}

}  // namespace

QZPostmanNewMessageProducer::QZPostmanNewMessageProducer()
    : pipe_(platform::Signal<std::shared_ptr<QZMessageEntity>, platform::Never>::pipe()) {}

QZPostmanService::QZPostmanService(std::shared_ptr<QZSocketClient> socketClient,
                                   std::shared_ptr<QZPersistenceService> persistence,
                                   std::shared_ptr<QZEntityStorageService> storage)
    : messageProducer_(std::make_shared<QZPostmanNewMessageProducer>()),
      socketClient_(std::move(socketClient)),
      persistence_(std::move(persistence)),
      storage_(std::move(storage)) {}

void QZPostmanService::wakeUp() {
    setupMessageReceiving();
    setupDeliveryFail();
    setupMessageSendOnConnect();
    setupDbWatcher();
}

void QZPostmanService::setupMessageReceiving() {
    socketClient_->addHandlerToEventNamed("message", shared_from_this(),
                                          platform::guard(weak_from_this(), &QZPostmanService::onNewMessage));
}

void QZPostmanService::setupDeliveryFail() {
    deliveryFail_ = socketClient_->stateProperty().producer().startWithValues(
        platform::guard(weak_from_this(), [](QZPostmanService& self, QZSocketClientState state) {
            if (state == QZSocketClientState::disconnected) self.markUnfinishedSendsAsFailed();
        }));
}

void QZPostmanService::markUnfinishedSendsAsFailed() {
    // At once, on this thread: the reconnect's send pass must find them failed, or it would send
    // what was typed after them first (and a late mark would fail their next send as well).
    auto database = platform::db::DatabaseInstance::defaultInstance();
    database->refresh();
    const auto sending = database->objects<QZMessageEntity>()
                             .where("status = %@ AND authorship = %@", kSending, kOwnMessage)
                             .toVector();
    const auto uploading =
        database->objects<QZImagesUploadingBatchEntity>().where("uploadingStage = %@", 1).toVector();
    if (sending.empty() && uploading.empty()) return;
    database->write([&] {
        for (const auto& message : sending) {
            message->status = kFailed;
            database->add(message, platform::db::UpdatePolicy::update);
        }
        for (const auto& batch : uploading) {
            batch->uploadingStage = 0;
            database->add(batch, platform::db::UpdatePolicy::update);
        }
    });
}

void QZPostmanService::setupMessageSendOnConnect() {
    sendOnConnect_ = socketClient_->stateProperty().producer().skipRepeats().startWithValues(
        platform::guard(weak_from_this(), [](QZPostmanService& self, QZSocketClientState state) {
            if (state == QZSocketClientState::connected) self.queryMessageSend();
        }));
}

void QZPostmanService::setupDbWatcher() {
    databaseObservation_ = platform::db::DatabaseInstance::observeCommits(
        platform::db::Configuration::defaultConfiguration(), platform::DispatchQueue::main(),
        platform::guard(weak_from_this(), &QZPostmanService::queryMessageSend));
}

void QZPostmanService::queryMessageSend() {
    if (sendPassScheduled_) return;
    sendPassScheduled_ = true;
    platform::DispatchQueue::main()->async(weak_from_this(), [](QZPostmanService& self) {
        self.sendPassScheduled_ = false;
        self.performSend();
    });
}

void QZPostmanService::performSend() {
    auto database = platform::db::DatabaseInstance::defaultInstance();
    database->refresh();
    if (socketClient_->state() != QZSocketClientState::connected) {
        // Nothing goes out until the socket is back (its connect starts a pass); meanwhile what
        // waits is shown failed once the socket has failed, not "sending" for the whole outage.
        if (socketClient_->isConnectionLost()) markPendingAsFailed(*database);
        return;
    }
    // In the order they were written, so the server stores them as typed: messages that waited
    // through an outage go out in order, and none overtakes an earlier one waiting to retry. Those
    // in flight on this connection may be followed, as the connection keeps the order.
    auto waiting = database->objects<QZMessageEntity>()
                       .where("status IN %@ AND authorship = %@",
                              std::vector<std::int64_t>{kPending, kFailed}, kOwnMessage)
                       .sorted({{"date", true}, {"dateOrder", true}})
                       .toVector();
    if (waiting.empty()) return;
    const double current = now();
    for (const auto& message : waiting) {
        if (message->status == kFailed && !(current > message->backoffSendTimer)) {
            // One that has used up its attempts waits for the user, and holds nothing up.
            if (message->failedSendAttempts >= kMaxSendAttempts) continue;
            break;
        }
        sendMessage(*message);
        database->write([&] {
            message->status = kSending;
            database->add(message, platform::db::UpdatePolicy::update);
        });
    }
}

void QZPostmanService::markPendingAsFailed(platform::db::DatabaseInstance& database) {
    auto pending = database.objects<QZMessageEntity>()
                       .where("status = %@ AND authorship = %@", kPending, kOwnMessage)
                       .toVector();
    if (pending.empty()) return;
    database.write([&] {
        for (const auto& message : pending) {
            message->status = kFailed;
            database.add(message, platform::db::UpdatePolicy::update);
        }
    });
}

void QZPostmanService::sendMessage(const QZMessageEntity& message) {
    // Each send is an attempt of its own: only the answer to the newest attempt may move the message.
    const auto attempt = ++lastAttempt_;
    currentAttempt_[message.clientID] = attempt;
    sendMessageWithCompletion(
        message, platform::guard(weak_from_this(), [clientId = message.clientID, attempt](
                                                       QZPostmanService& self, const QZSocketAnswer& answer) {
            self.handleSendAnswer(clientId, attempt, answer);
        }));
}

void QZPostmanService::handleSendAnswer(const std::string& clientId, std::uint64_t attempt,
                                        const QZSocketAnswer& answer) {
    const auto current = currentAttempt_.find(clientId);
    if (current == currentAttempt_.end() || current->second != attempt) {
        LogInfo("Ignoring the answer to an earlier send of " + clientId, LogCategoryFlag::chat);
        return;
    }
    currentAttempt_.erase(current);
    if (answer.error) {
        if (answer.error->is(platform::kURLErrorDomain, platform::URLError::networkConnectionLost)) {
            // Cut off with its connection: the socket drop fails it, without a back-off.
            return;
        }
        if (answer.error->userInfoValue(kQZSocketServerErrorCodeKey) ==
            std::to_string(kDuplicateMessageCode)) {
            // The server already holds this message (an earlier send of it got through). When the
            // answer carries the message as held, it is stored like a delivery, server id and all;
            // otherwise the next history page brings the id.
            const auto& held = answer.errorPayload;
            if (held && held->is_object()) {
                const auto message = held->find("message");
                if (message != held->end() && message->is_object()) {
                    store(*message);
                    return;
                }
            }
            markDelivered(clientId);
            return;
        }
        LogWarn("Server error on message send: " + answer.error->localizedDescription(),
                LogCategoryFlag::chat);
        markMessageWithIdAsFailed(clientId);
        return;
    }
    // A successful answer carries the message as the server now holds it; an answer without
    // one (an error event without details) is a failed send, not a delivered one.
    if (!answer.payload || answer.payload->is_null()) {
        LogWarn("Empty answer on message send", LogCategoryFlag::chat);
        markMessageWithIdAsFailed(clientId);
        return;
    }
    store(*answer.payload);
}

void QZPostmanService::sendMessageWithCompletion(const QZMessageEntity& message,
                                                 std::function<void(const QZSocketAnswer&)> completion) {
    auto payload = payloadForMessage(message);
    if (!payload) {
        QZSocketAnswer failure;
        failure.error = platform::ErrorObject(
            "QZPostmanService", 1, {{"NSLocalizedDescription", "The message could not be serialized"}});
        platform::DispatchQueue::main()->async(
            [completion = std::move(completion), failure] { completion(failure); });
        return;
    }
    // At once, not on a later turn: a send left waiting for its turn would go out after the
    // connection it was made for has dropped, ahead of the earlier messages the reconnect sends.
    socketClient_->sendEvent("message", *payload, std::move(completion));
}

std::optional<platform::JSONValue> QZPostmanService::payloadForMessage(const QZMessageEntity& message) {
    try {
        return message.toJSON();
    } catch (const std::exception& error) {
        LogError("Error during message serializing: " + std::string(error.what()), LogCategoryFlag::chat);
        return std::nullopt;
    }
}

double QZPostmanService::backoffDelay(std::int64_t failedAttempts) {
    // 0.3 s times a Fibonacci sequence starting 2, 3: 0.9, 1.5, 2.4, 3.9, 6.3 ...
    double previous = 1, current = 2;  // B(-1), B(0)
    for (std::int64_t k = 1; k <= failedAttempts; ++k) {
        double next = current + previous;
        previous = current;
        current = next;
    }
    return 0.3 * current;
}

void QZPostmanService::markMessageWithIdAsFailed(const std::string& clientId) {
    auto retryDelay = std::make_shared<std::optional<double>>();
    const double failedAt = now();
    std::weak_ptr<QZPostmanService> weakSelf = weak_from_this();
    auto write = storage_->write([clientId, retryDelay, failedAt](platform::db::DatabaseInstance& database) {
        auto message = database.object<QZMessageEntity>(clientId);
        // Only a send under way fails: a message delivered meanwhile (or failed by a drop, or
        // resent) keeps its status.
        if (!message || message->status != kSending) return;
        message->status = kFailed;
        message->failedSendAttempts += 1;
        if (message->failedSendAttempts >= kMaxSendAttempts) {
            message->backoffSendTimer = kNeverByItself;
        } else {
            double delay = backoffDelay(message->failedSendAttempts);
            message->backoffSendTimer = failedAt + delay;
            *retryDelay = delay;
        }
        database.add(message, platform::db::UpdatePolicy::update);
    });
    write.subscribeNext(
        nullptr,
        [clientId](platform::ErrorObject error) {
            LogError("Could not mark message " + clientId + " as failed: " + error.localizedDescription(),
                     LogCategoryFlag::chat);
        },
        [weakSelf, retryDelay] {
            if (!*retryDelay) return;
            platform::DispatchQueue::main()->asyncAfter(**retryDelay + kRetryMargin, weakSelf,
                                                        &QZPostmanService::queryMessageSend);
        });
}

void QZPostmanService::markDelivered(const std::string& clientId) {
    storage_
        ->write([clientId](platform::db::DatabaseInstance& database) {
            auto message = database.object<QZMessageEntity>(clientId);
            // The answer to the send that got through may have stored it (and read) already.
            if (message && (message->status == kSending || message->status == kFailed)) {
                message->status = kDelivered;
                database.add(message, platform::db::UpdatePolicy::update);
            }
        })
        .start();
}

void QZPostmanService::resendMessageWithClientId(const std::string& clientId) {
    storage_
        ->write([clientId](platform::db::DatabaseInstance& database) {
            auto message = database.object<QZMessageEntity>(clientId);
            if (!message || message->status != kFailed) return;
            message->failedSendAttempts = 0;
            message->backoffSendTimer = 0;
            message->status = kPending;
            database.add(message, platform::db::UpdatePolicy::update);
        })
        .start();
}

void QZPostmanService::sendVoiceRecognizedMessage(
    const QZMessageEntity& message,
    std::function<void(std::shared_ptr<QZMessageEntity>, std::optional<platform::ErrorObject>)> completion) {
    sendMessageWithCompletion(message, [completion = std::move(completion)](const QZSocketAnswer& answer) {
        if (answer.error) {
            LogError("Error sending voice message: " + answer.error->localizedDescription(),
                     LogCategoryFlag::chat);
            completion(nullptr, answer.error);
            return;
        }
        std::shared_ptr<QZMessageEntity> entity;
        if (answer.payload && answer.payload->is_object()) {
            try {
                entity = QZBaseEntity::entityFromJSONDictionary<QZMessageEntity>(*answer.payload);
            } catch (const std::exception&) {
                entity = nullptr;
            }
        }
        completion(std::move(entity), std::nullopt);
    });
}

void QZPostmanService::onNewMessage(const platform::JSONValue& payload) {
    QZEntities entities;
    try {
        entities = QZEntityMapperService::mapEntities(QZMessageEntity::schema(), payload);
    } catch (const std::exception& error) {
        LogError("Incoming message does not map: " + std::string(error.what()), LogCategoryFlag::chat);
        return;
    }
    if (entities.empty()) return;
    auto first = std::static_pointer_cast<QZMessageEntity>(entities.front());
    messageProducer_->produceNewMessage(first);
    auto type = first->content ? first->content->type : 0;
    if (type == kVoiceRecord || type == kVoiceRecognized) return;
    store(payload);
}

void QZPostmanService::store(const platform::JSONValue& messageJSON) {
    persistence_->persistMessageFromJSON_withUpdatedTime(messageJSON)
        .subscribeNextError(nullptr, [](platform::ErrorObject error) {
            LogError("Could not store a message: " + error.localizedDescription(), LogCategoryFlag::database);
        });
}

}  // namespace mirevan
