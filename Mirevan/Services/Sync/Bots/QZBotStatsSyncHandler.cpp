// First: included after the notification types, g++ 12 tags the store calls of this file with an ABI
// tag the library does not have, and the link fails.
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Services/Sync/Bots/QZBotStatsSyncHandler.h>

#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Model/Entities/QZBotMoodEntity.h>
#include <Mirevan/Model/Entities/QZBotStatsEntity.h>
#include <Mirevan/Model/Entities/QZMappingError.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Services/Entities/QZEntityMapperService.h>

#include <Logger/Logger.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/Guard.h>
#include <Utilities/LogMasking.h>
#include <Utilities/SideEffectPublisher.h>
#include <nlohmann/json.hpp>

namespace mirevan {

namespace db = platform::db;

namespace {

QZMappingError payloadError(const std::string& reason) {
    return QZMappingError(reason);
}

}  // namespace

QZPersonalBotStatsPayload QZPersonalBotStatsPayload::map(const platform::JSONValue& payload) {
    if (!payload.is_object()) throw payloadError("The stats payload is not an object");
    QZPersonalBotStatsPayload mapped;
    if (auto score = payload.find("score_granted"); score != payload.end() && !score->is_null()) {
        if (!score->is_number_integer()) throw payloadError("\"score_granted\" is not an integer");
        mapped.scoreGranted = score->get<std::int64_t>();
    }
    if (auto token = payload.find("message_client_token"); token != payload.end() && !token->is_null()) {
        if (!token->is_string()) throw payloadError("\"message_client_token\" is not a text");
        mapped.messageId = token->get<std::string>();
    }
    const auto stats = payload.find("stats");
    if (stats == payload.end() || !stats->is_object()) throw payloadError("\"stats\" is not an object");
    mapped.stats = std::static_pointer_cast<QZBotStatsEntity>(
        QZEntityMapperService::mapEntities(QZBotStatsEntity::schema(), *stats).at(0));
    if (auto notifications = payload.find("notifications");
        notifications != payload.end() && !notifications->is_null()) {
        if (!notifications->is_array()) throw payloadError("\"notifications\" is not a list");
        mapped.notifications = std::make_shared<const platform::JSONValue>(*notifications);
    }
    return mapped;
}

QZBotStatsSyncHandler::QZBotStatsSyncHandler(std::shared_ptr<QZSocketClient> socketClient,
                                             std::shared_ptr<QZEntityStorageService> storageService,
                                             std::shared_ptr<QZEntityMapperService> mapperService)
    : socketClient_(std::move(socketClient)),
      storageService_(std::move(storageService)),
      mapperService_(std::move(mapperService)),
      notificationsJSON_(platform::Signal<NotificationsJSON, platform::Never>::pipe()) {}

void QZBotStatsSyncHandler::wakeUp() {
    std::weak_ptr<QZBotStatsSyncHandler> weakSelf = weak_from_this();
    const auto owner = shared_from_this();
    socketClient_->bodySignalForEventName("personal_bot_stats", owner)
        .observeValues(
            platform::guard(weakSelf, [](QZBotStatsSyncHandler& self, QZSocketClient::Payload payload) {
                if (payload) self.handleStats(*payload);
            }));
    socketClient_->bodySignalForEventName("bot_mood", owner)
        .observeValues(
            platform::guard(weakSelf, [](QZBotStatsSyncHandler& self, QZSocketClient::Payload payload) {
                if (payload) self.handleMood(*payload);
            }));
}

// Each event is mapped and written on its own, so one that fails leaves the others untouched.
void QZBotStatsSyncHandler::handleStats(const platform::JSONValue& payload) {
    QZPersonalBotStatsPayload mapped;
    try {
        mapped = QZPersonalBotStatsPayload::map(payload);
    } catch (const std::exception& error) {
        LogWarn("error syncing bot stats " + loggableJSON(payload) + ": " + error.what());
        return;
    }
    auto write = storageService_->storageOperation()
                     .beginWriteTransaction()
                     .appendBlock([mapped](db::DatabaseInstance& database) {
                         if (!mapped.messageId.empty())
                             if (auto message = database.object<QZMessageEntity>(mapped.messageId)) {
                                 message->grantedScore = mapped.scoreGranted;
                                 database.add(message, db::UpdatePolicy::update);
                             }
                         auto bot = database.objects<QZBotEntity>().first();
                         if (!bot) return;
                         for (const auto& badge : mapped.stats->achievements)
                             database.add(badge, db::UpdatePolicy::update);
                         bot->stats = mapped.stats;
                         database.add(bot, db::UpdatePolicy::update);
                     })
                     .commitWriteTransaction()
                     .execute();
    write.subscribeNext(
        platform::guard(weak_from_this(),
                        [notifications = mapped.notifications](QZBotStatsSyncHandler& self, platform::Void) {
                            self.notificationsJSON_.second.send(notifications);
                        }),
        [payload](platform::ErrorObject error) {
            LogWarn("error storing bot stats " + loggableJSON(payload) + ": " + error.localizedDescription());
        },
        nullptr);
}

void QZBotStatsSyncHandler::handleMood(const platform::JSONValue& payload) {
    if (!payload.is_object()) return;
    const auto moodJSON = payload.find("mood");
    std::shared_ptr<QZBotMoodEntity> mood;
    try {
        if (moodJSON == payload.end()) throw payloadError("No \"mood\"");
        auto entities = QZEntityMapperService::mapEntities(QZBotMoodEntity::schema(), *moodJSON);
        if (entities.empty()) throw payloadError("\"mood\" is not an object");
        mood = std::static_pointer_cast<QZBotMoodEntity>(entities.front());
    } catch (const std::exception& error) {
        LogWarn("error syncing bot mood " + loggableJSON(payload) + ": " + error.what());
        return;
    }
    storageService_
        ->write([mood](db::DatabaseInstance& database) {
            if (auto bot = database.objects<QZBotEntity>().first()) {
                bot->mood = mood;
                database.add(bot, db::UpdatePolicy::update);
            }
        })
        .subscribeNext(
            nullptr,
            [payload](platform::ErrorObject error) {
                LogWarn("error storing bot mood " + loggableJSON(payload) + ": " +
                        error.localizedDescription());
            },
            nullptr);
}

std::vector<BotNotification> QZBotStatsSyncHandler::decodeBatch(const platform::JSONValue& notifications) {
    std::vector<BotNotification> batch;
    for (const auto& element : notifications) {
        try {
            batch.push_back(BotNotification::decode(element));
        } catch (const std::exception& error) {
            LogWarn(std::string("Failed to parse bot notification: ") + error.what());
        }
    }
    return batch;
}

platform::AnyPublisher<std::vector<BotNotification>, platform::Never>
QZBotStatsSyncHandler::botNotificationsBatchPublisher() const {
    using Effect = Publishers::SideEffect<std::vector<BotNotification>, platform::Never>;
    auto source = botNotificationsJSON();
    return Effect::erasedPublisher(
        [source](Effect::Observer observer, std::shared_ptr<Effect::Lifetime> lifetime) {
            auto disposable = source.observeValues([observer](NotificationsJSON notifications) {
                if (notifications)  // a stats event without notifications makes no batch
                    observer.sendNext(decodeBatch(*notifications));
            });
            lifetime->setOnCancel([disposable] { disposable->dispose(); });
        });
}

}  // namespace mirevan
