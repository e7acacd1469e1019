#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <Logger/Logger.h>
#include <Mirevan/Model/Entities/QZChatEntity.h>
#include <Mirevan/Networking/NetworkLoader/NetworkParser.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Networking/Socket/QZSyncService.h>
#include <Mirevan/Services/ChatSuggestion/SuggestionService.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/Guard.h>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace mirevan::ChatSuggestion {

namespace {
constexpr const char* kListEvent = "chat_suggestions_list";
}

std::shared_ptr<SuggestionService> SuggestionService::make(
    std::shared_ptr<QZSocketClient> socketClient, platform::Property<QZSyncState> syncState,
    std::shared_ptr<PersonalDefaultsStorage> personalDefaultsStorage) {
    auto service =
        std::make_shared<SuggestionService>(std::move(socketClient), std::move(personalDefaultsStorage));
    service->observe(std::move(syncState));
    return service;
}

SuggestionService::SuggestionService(std::shared_ptr<QZSocketClient> socketClient,
                                     std::shared_ptr<PersonalDefaultsStorage> personalDefaultsStorage)
    : socketClient_(std::move(socketClient)), personalDefaultsStorage_(std::move(personalDefaultsStorage)) {}

SuggestionService::~SuggestionService() {
    if (syncToken_) syncToken_->dispose();
}

void SuggestionService::observe(platform::Property<QZSyncState> syncState) {
    std::weak_ptr<SuggestionService> weakSelf = weak_from_this();
    auto last = std::make_shared<std::optional<QZSyncState>>();
    syncToken_ = syncState.producer().startWithValues(
        platform::guard(weakSelf, [last](SuggestionService& self, QZSyncState state) {
            if (*last == state) return;
            *last = state;
            if (state == QZSyncState::connected) self.requestSuggestions();
        }));
    socketClient_->addHandlerToEventNamed(kListEvent, shared_from_this(),
                                          platform::guard(weakSelf, &SuggestionService::parseSuggestions));
}

void SuggestionService::requestSuggestions() {
    socketClient_->sendEvent(
        kListEvent, platform::JSONValue::object(),
        platform::guard(weak_from_this(), [](SuggestionService& self, const QZSocketAnswer& answer) {
            if (answer.error || !answer.payload || answer.payload->is_null()) return;
            self.parseSuggestions(*answer.payload);
        }));
}

void SuggestionService::parseSuggestions(const platform::JSONValue& json) {
    std::vector<SuggestionModel> models;
    try {
        auto document = std::make_shared<platform::JSONDocument>();
        document->root() = json;
        models = NetworkParser::parseJSON<std::vector<SuggestionModel>>(QZResponseObject(std::move(document)),
                                                                        "suggestions");
    } catch (const std::exception& error) {
        LogError(std::string("Failed to parse chat suggestions: ") + error.what(), LogCategoryFlag::chat);
        return;
    }
    const auto completed = personalDefaultsStorage_->completedSuggestionIds.value();
    std::erase_if(models,
                  [&](const SuggestionModel& model) { return completed.count(model.suggestionId) > 0; });
    suggestions_.setValue(std::move(models));
}

void SuggestionService::startSuggestion(const std::string& id, const std::string& scenario,
                                        const std::string& name) {
    platform::db::DatabaseInstance::defaultInstance()->refresh();
    const auto chat = QZChatEntity::myChat();
    if (!chat) return;
    socketClient_->sendEvent("start_chat_suggestion",
                             {{"id", id}, {"scenario_id", scenario}, {"chat_id", chat->id}, {"name", name}});
    personalDefaultsStorage_->completedSuggestionIds.modify(
        [&](std::set<std::string>& ids) { ids.insert(id); });
    auto remaining = suggestions_.value();
    std::erase_if(remaining, [&](const SuggestionModel& model) { return model.suggestionId == id; });
    suggestions_.setValue(std::move(remaining));
}

void SuggestionService::markAllAsRead() {
    const auto current = suggestions_.value();
    if (current.empty()) return;
    personalDefaultsStorage_->readSuggestionIds.modify([&](std::set<std::string>& ids) {
        for (const auto& model : current) ids.insert(model.suggestionId);
    });
}

}  // namespace mirevan::ChatSuggestion
