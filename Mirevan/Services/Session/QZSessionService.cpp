#include <Mirevan/Services/Session/QZSessionService.h>

#include <Mirevan/Model/Entities/EntityDateCoding.h>
#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Networking/QZResponseJSON.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Services/Chat/QZChatOperationsService.h>
#include <Mirevan/Services/Entities/QZPersistenceService.h>
#include <Mirevan/Services/Session/DeviceIdentityService.h>
#include <Mirevan/Services/Session/QZIdentityService.h>
#include <Mirevan/Services/Session/QZSettingsService.h>
#include <Mirevan/Services/Session/SessionDataWipe.h>

#include <Core/Bundle.h>
#include <Core/Data.h>
#include <Core/DeviceInfo.h>
#include <Core/ISO8601DateFormatter.h>
#include <Core/JSONDecoder.h>
#include <Core/TimeZone.h>
#include <Logger/Logger.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <Runtime/LaunchMarks.h>
#include <Utilities/RetryBackoffStrategy.h>
#include <nlohmann/json.hpp>

#include <openssl/sha.h>

namespace mirevan {

namespace {

using VoidProducer = platform::SignalProducer<platform::Void, platform::ErrorObject>;

}  // namespace

QZSessionInitResponse QZSessionInitResponse::fromJSON(const platform::JSONValue& payload) {
    platform::JSONDecoder decoder;
    decoder.dateDecodingStrategy = entityDateDecodingStrategy();
    return decoder.decodeValue<QZSessionInitResponse>(payload);
}

QZSessionService::QZSessionService(Dependencies dependencies)
    : deps_(std::move(dependencies)),
      startFailures_(platform::Signal<platform::ErrorObject, platform::Never>::pipe()) {
    if (!deps_.sessionDataWipe) deps_.sessionDataWipe = SessionDataWipe::shared();
}

void QZSessionService::start() {
    std::weak_ptr<QZSessionService> weakSelf = weak_from_this();
    deps_.socketClient->setSession({
        .isStarted = platform::guardOr(
            weakSelf, false, [](QZSessionService& self) { return self.state() == QZSessionState::started; }),
        .logout = platform::guard(weakSelf, &QZSessionService::logout),
    });
    deps_.socketClient->addHandlerToEventNamed(
        "voice_mode", shared_from_this(),
        platform::guard(weakSelf, [](QZSessionService& self, const platform::JSONValue& payload) {
            if (!payload.is_object()) return;
            auto state = payload.find("state");
            if (state != payload.end() && *state == "enabled")
                self.conversationMode_.setValue(QZConversationMode::voice);
            else if (state != payload.end() && *state == "disabled")
                self.conversationMode_.setValue(QZConversationMode::text);
            else
                LogWarn("Unknown voice mode state", LogCategoryFlag::chat);
        }));
    socketStateObservation_ = deps_.socketClient->stateProperty().producer().skipRepeats().startWithValues(
        platform::guard(weakSelf, [](QZSessionService& self, QZSocketClientState socketState) {
            if (socketState == QZSocketClientState::disconnected)
                self.setClosedState();
            else if (socketState == QZSocketClientState::connected)
                self.initSession();
        }));
    // Closing the session closes an open socket; the connection state machine reconnects it and the
    // handshake runs again. A socket still connecting is left to connect: its open runs the handshake
    // anyway. Calling that attempt off would loop, as the state machine reconnects on "disconnected"
    // at once, and this rule may hear an older "disconnected" after that reconnect (the socket's
    // state is delivered to its observers re-entrantly, so a later observer can get the values of
    // one change out of order).
    ownStateObservation_ = state_.producer().startWithValues(
        platform::guard(weakSelf, [](QZSessionService& self, QZSessionState sessionState) {
            self.deps_.socketClient->sessionStateDidChange(sessionState == QZSessionState::started);
            if (sessionState == QZSessionState::closed &&
                self.deps_.socketClient->state() == QZSocketClientState::connected)
                self.deps_.socketClient->disconnect();
        }));
}

std::vector<std::string> QZSessionService::generateCapabilities(const QZCapabilityConditions& conditions) {
    std::vector<std::string> names{"3d_customization_v2",
                                   "3d_customization_v3",
                                   "appearance_category",
                                   "ar.mirevan_initiative",
                                   "avatar",
                                   "blurred_messages",
                                   "bot_profile.mood",
                                   "chat_suggestions",
                                   "claim_daily_reward",
                                   "diaries.images",
                                   "diary_generation_by_session",
                                   "extended_data_push",
                                   "hot_photos_v2",
                                   "item_daily_reward",
                                   "journey2.daily_mission_activity",
                                   "journey2.new_sign_up",
                                   "journey2.mirevan_phrases",
                                   "journey2.tracks_library",
                                   "message.achievement",
                                   "multiple_bot_selfies",
                                   "navigation.relationship_settings",
                                   "new_mood_titles",
                                   "reply_suggestion",
                                   "romantic_photos",
                                   "save_chat_items",
                                   "store_age_and_body_type",
                                   "store_customization",
                                   "store.dialog_items",
                                   "store_voice",
                                   "unblur_message",
                                   "voice.incoming_calls",
                                   "wallet",
                                   "wallet_v2",
                                   "widget.app_navigation",
                                   "widget.mission_recommendation",
                                   "widget.multiselect",
                                   "widget.new_onboarding",
                                   "widget.scale",
                                   "widget.titled_text_field"};
    const std::pair<bool, const char*> optional[] = {
        {conditions.wheelOfFortune, "wheel_of_fortune"},
        {conditions.voiceCallRoleplay, "pfp_in_voice"},
        {conditions.quests, "quests"},
        {conditions.voiceMessages, "voice_messages"},
        {conditions.memory, "memory_v2"},
        {conditions.advancedAIWithBlur, "advanced_ai_with_blur"},
        {conditions.advancedPrompts, "advanced_ai_prompts_v2"},
        {conditions.personalityCards, "personality_cards"},
        {conditions.stableDiffusionImage, "stable_diffusion2"},
    };
    for (const auto& [on, name] : optional)
        if (on) names.emplace_back(name);
    return names;
}

std::string QZSessionService::securityToken(const std::string& prefix, const std::string& deviceId) {
    const std::string text = prefix + deviceId;
    unsigned char digest[SHA512_DIGEST_LENGTH];
    SHA512(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    std::string base64 =
        platform::Data(std::vector<std::uint8_t>(digest, digest + sizeof digest)).base64EncodedString();
    std::string lines;
    for (std::size_t i = 0; i < base64.size(); i += 64) {
        if (i > 0) lines += "\r\n";
        lines += base64.substr(i, 64);
    }
    return lines;
}

platform::JSONValue QZSessionService::initPayload() const {
    const auto& bundle = platform::Bundle::main();
    const auto deviceId = deps_.deviceIdService->deviceId();
    // The local time with its offset: the server learns the user's time zone from it.
    platform::ISO8601DateFormatter localTime;
    const auto now = platform::Date::now();
    localTime.secondsFromGMT = platform::TimeZone::current().secondsFromGMT(now);
    platform::JSONValue payload = {
        {"time_zone", localTime.string(now)},
        {"device", platform::DeviceInfo::machine()},
        {"platform", "ios"},
        {"platform_version", platform::DeviceInfo::systemVersion()},
        {"device_id", deviceId},
        {"security_token", securityToken(deps_.securityTokenPrefix, deviceId)},
        {"capabilities", generateCapabilities(deps_.capabilityConditions ? deps_.capabilityConditions()
                                                                         : QZCapabilityConditions{})},
    };
    auto add = [&payload](const char* key, const std::optional<std::string>& value) {
        if (value) payload[key] = *value;
    };
    add("app_bundle_id", bundle.bundleIdentifier());
    add("unity_bundle_version",
        deps_.unityContentVersion ? std::optional(deps_.unityContentVersion()) : std::nullopt);
    add("app_version", bundle.infoValue(platform::kBundleVersionKey));
    add("app_version_short", bundle.infoValue(platform::kBundleShortVersionStringKey));
    add("user_id", deps_.identity->userId());
    add("auth_token", deps_.identity->authToken());
    return payload;
}

void QZSessionService::initSession() {
    auto userId = deps_.identity->userId();
    if (!userId || userId->empty()) return;
    const auto handshake = ++handshake_;
    closedSinceInit_ = false;
    deps_.socketClient->sendEvent(
        "init", initPayload(),
        platform::guard(weak_from_this(), [handshake](QZSessionService& self, const QZSocketAnswer& answer) {
            self.handleInitAnswer(handshake, answer.payload.get(), answer.error);
        }));
}

void QZSessionService::handleInitAnswer(std::uint64_t handshake, const platform::JSONValue* payload,
                                        const std::optional<platform::ErrorObject>& error) {
    if (!isCurrent(handshake)) return;
    if (error) {
        if (error->code() == kServerErrorCode) {
            LogWarn("server error (status isn't ok, logout) init error: " + error->localizedDescription(),
                    LogCategoryFlag::network);
            innerLogout();
        }
        setClosedState();
        return;
    }
    QZSessionInitResponse response;
    try {
        response = QZSessionInitResponse::fromJSON(payload ? *payload : platform::JSONValue());
    } catch (const platform::DecodingError& mappingError) {
        LogError("Unreadable init answer: " + mappingError.description(), LogCategoryFlag::network);
        setClosedState();
        return;
    }
    if (!response.botIdWithTimestamp) deleteStoredBot();
    deps_.settings->updateTogglesWithCapabilities(response.capabilities);
    LogInfo("Starting session", LogCategoryFlag::network);

    std::vector<std::function<VoidProducer()>> loads;
    auto bots = deps_.botOperations;
    if (response.botIdWithTimestamp) {
        auto botId = *response.botIdWithTimestamp;
        loads.push_back([bots, botId] {
            return bots->getBotWithIdTimestamp(botId).map([](auto) { return platform::Void{}; });
        });
    }
    auto profileId = response.profileIdWithTimestamp.value_or(
        QZIdWithTimestamp{deps_.identity->userId().value_or(""), platform::Date()});
    loads.push_back(
        platform::guardOr(std::weak_ptr<const QZSessionService>(weak_from_this()), VoidProducer::empty(),
                          [profileId](const QZSessionService& self) { return self.loadProfile(profileId); }));
    auto chats = deps_.chatOperations;
    loads.push_back([chats] { return chats->getChat().map([](auto) { return platform::Void{}; }); });

    deps_.identity->isDevUser = response.isDevUser;
    if (deps_.onSessionStarted && payload) deps_.onSessionStarted(*payload);

    auto remaining = std::make_shared<int>(static_cast<int>(loads.size()));
    for (auto& load : loads) runLoad(handshake, 0, std::move(load), remaining, response.conversationMode);
}

void QZSessionService::runLoad(std::uint64_t handshake, int attempt, std::function<VoidProducer()> load,
                               std::shared_ptr<int> remaining, QZConversationMode mode) {
    std::weak_ptr<QZSessionService> weakSelf = weak_from_this();
    load().subscribeNext(
        nullptr,
        platform::guard(weakSelf,
                        [weakSelf, handshake, attempt, load, remaining, mode](QZSessionService& self,
                                                                              platform::ErrorObject error) {
                            if (!self.isCurrent(handshake)) return;
                            if (attempt + 1 < kLoadAttempts) {
                                auto delay = RetryBackoffStrategy::fibonacci()->delay(attempt + 1);
                                platform::DispatchQueue::main()->asyncAfter(
                                    delay, weakSelf,
                                    [handshake, attempt, load, remaining, mode](QZSessionService& again) {
                                        if (again.isCurrent(handshake))
                                            again.runLoad(handshake, attempt + 1, load, remaining, mode);
                                    });
                                return;
                            }
                            LogError("The session could not start: " + error.localizedDescription(),
                                     LogCategoryFlag::network);
                            self.startFailures_.second.send(error);
                            self.setClosedState();
                        }),
        platform::guard(weakSelf, [handshake, remaining, mode](QZSessionService& self) {
            if (!self.isCurrent(handshake) || --*remaining > 0) return;
            self.setState(QZSessionState::started);
            platform::markLaunch("session-started");
            self.conversationMode_.setValue(mode);
            if (self.deps_.sessionDidInitialize) self.deps_.sessionDidInitialize();
        }));
}

VoidProducer QZSessionService::loadProfile(const QZIdWithTimestamp& profileId) const {
    auto stored = QZUserProfileEntity::objectForPrimaryKey(profileId.id);
    if (stored && stored->lastUpdated.timeIntervalSince1970() != 0 &&
        profileId.lastUpdated.timeIntervalSince1970() != 0 && !(stored->lastUpdated < profileId.lastUpdated))
        return VoidProducer::value(platform::Void{});
    if (deps_.reloadUserProfile) return deps_.reloadUserProfile();
    return deps_.persistence
        ->persistJSONFromSignal(responseJSON(deps_.httpClient->getUser()), QZUserProfileEntity::schema())
        .map([](const QZEntities&) { return platform::Void{}; });
}

void QZSessionService::deleteStoredBot() {
    auto database = platform::db::DatabaseInstance::defaultInstance();
    database->refresh();
    auto bot = QZBotEntity::myPersonalBot();
    if (!bot) return;
    database->write([&] { database->cascadeDelete(*bot, true); });
}

void QZSessionService::setState(QZSessionState state) {
    state_.setValue(state);
}

void QZSessionService::setClosedState() {
    closedSinceInit_ = true;
    setState(QZSessionState::closed);
    conversationMode_.setValue(QZConversationMode::none);
}

platform::SignalProducer<QZSessionState, platform::Never> QZSessionService::stateProducer() const {
    return state_.producer().skipRepeats();
}

platform::SignalProducer<platform::Void, platform::Never> QZSessionService::restartSession() {
    noReconnect = false;
    setClosedState();
    return state_.producer()
        .filter([](QZSessionState state) { return state == QZSessionState::started; })
        .take(1)
        .map([](QZSessionState) { return platform::Void{}; });
}

void QZSessionService::logout() {
    if (state() != QZSessionState::started) {
        innerLogout();
        noReconnect = true;
        return;
    }
    deps_.httpClient->logout().subscribeNext(
        nullptr,
        [](platform::ErrorObject error) { LogError("error logouting: " + error.localizedDescription()); },
        platform::guard(weak_from_this(), [](QZSessionService& self) {
            self.innerLogout();
            self.noReconnect = true;
        }));
}

void QZSessionService::innerLogout() {
    const auto leavingUserId = deps_.identity->userId();
    deps_.identity->deleteUser();
    // Sends held for the user who is leaving must not go out with the next user's auth.
    deps_.socketClient->dropQueuedSends();
    auto database = platform::db::DatabaseInstance::defaultInstance();
    database->refresh();
    database->write([&] { database->removeAll(); });
    if (deps_.chatOperations) deps_.chatOperations->updateBadgeWithAllChatsCounters();
    if (const auto& lock = deps_.identity->lockSettings()) lock->resetPasscodeWithoutAnalytics();
    deps_.settings->resetLoginInfo();
    deps_.identity->resetUserInfo();
    if (deps_.resetFeatureState) deps_.resetFeatureState();
    deps_.sessionDataWipe->wipe(leavingUserId);
    setClosedState();
}

}  // namespace mirevan
