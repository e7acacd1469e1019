#include <Mirevan/Services/Sync/Bots/QZBotSyncService.h>

#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Services/Entities/QZPersistenceService.h>

#include <Logger/Logger.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/Guard.h>
#include <Utilities/LogMasking.h>
#include <nlohmann/json.hpp>

namespace mirevan {

namespace {

bool hasId(const platform::JSONValue& bot, const std::string& id) {
    if (!bot.is_object()) return false;
    const auto found = bot.find("id");
    return found != bot.end() && found->is_string() && found->get_ref<const std::string&>() == id;
}

}  // namespace

QZBotSyncService::QZBotSyncService(std::shared_ptr<QZSocketClient> socketClient,
                                   std::shared_ptr<QZPersistenceService> persistence,
                                   PersonalBotId personalBotId)
    : socketClient_(std::move(socketClient)),
      persistence_(std::move(persistence)),
      personalBotId_(std::move(personalBotId)) {}

void QZBotSyncService::wakeUp() {
    socketClient_->addHandlerToEventNamed("bot", shared_from_this(),
                                          platform::guard(weak_from_this(), &QZBotSyncService::handle));
}

platform::JSONValue QZBotSyncService::personalBotPart(const platform::JSONValue& payload,
                                                      const std::optional<std::string>& personalBotId) {
    if (!personalBotId) return payload;
    if (payload.is_array()) {
        auto matching = platform::JSONValue::array();
        for (const auto& bot : payload)
            if (hasId(bot, *personalBotId)) matching.push_back(bot);
        return matching.empty() ? platform::JSONValue() : matching;
    }
    return hasId(payload, *personalBotId) ? payload : platform::JSONValue();
}

std::optional<std::string> QZBotSyncService::knownPersonalBotId() const {
    if (personalBotId_)
        if (auto named = personalBotId_()) return named;
    platform::db::DatabaseInstance::defaultInstance()->refresh();
    if (auto stored = QZBotEntity::myPersonalBot()) return stored->id;
    return std::nullopt;
}

void QZBotSyncService::handle(const platform::JSONValue& payload) {
    using JSONSignal = QZPersistenceService::JSONSignal;
    const auto personalBotId = knownPersonalBotId();
    auto bot = personalBotPart(payload, personalBotId);
    if ((payload.is_object() || payload.is_array()) && bot.is_null()) {
        LogWarn("ignoring bot that is not the personal bot " + loggableJSON(payload));
        return;
    }
    // The stored bot of another id (one the server has since replaced) gives way, so that the
    // first stored bot is always the personal one.
    auto dropOtherBots = [personalBotId](platform::db::DatabaseInstance& database, const QZEntities&) {
        if (!personalBotId) return;
        for (const auto& other : database.objects<QZBotEntity>().toVector())
            if (other->id != *personalBotId) database.cascadeDelete(*other, true);
    };
    persistence_
        ->persistJSONFromSignal(JSONSignal::value(std::move(bot)), QZBotEntity::schema(), dropOtherBots)
        .subscribeNext(
            nullptr,
            [payload](platform::ErrorObject) { LogWarn("error syncing bot " + loggableJSON(payload)); },
            nullptr);
}

}  // namespace mirevan
