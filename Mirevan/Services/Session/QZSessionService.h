#pragma once

#include <Mirevan/Services/Chat/QZBotOperationsService.h>

#include <Core/ErrorObject.h>
#include <Core/JSONValue.h>
#include <Reactive/Disposable.h>
#include <Reactive/MutableProperty.h>
#include <Reactive/Never.h>
#include <Reactive/Signal.h>
#include <Reactive/SignalProducer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

class DeviceIdentityService;
class QZChatOperationsService;
class QZPersistenceService;
class QZHTTPClient;
class QZIdentityService;
class QZSettingsService;
class QZSocketClient;
class SessionDataWipe;

enum class QZSessionState : unsigned { closed = 0, started = 1 };
enum class QZConversationMode : unsigned { none = 0, voice = 1, text = 2 };

// `none` has no wire value: it is what any other mode text, or none at all, stands for.
constexpr auto codingRawValues(QZConversationMode) {
    return platform::rawValues<QZConversationMode>(
               {{QZConversationMode::voice, "Voice"}, {QZConversationMode::text, "Text"}})
        .withFallback(QZConversationMode::none);
}

// The answer to "init". Every field may be missing; a field that is present has the type its key
// calls for, or the answer does not map. The ids carry their last-updated date like every other id
// with a timestamp.
struct QZSessionInitResponse {
    std::optional<std::string> authToken;
    std::vector<std::string> capabilities;
    std::optional<QZIdWithTimestamp> botIdWithTimestamp;
    std::optional<QZIdWithTimestamp> profileIdWithTimestamp;
    std::optional<platform::Date> libraryLastUpdated;
    bool isDevUser = false;
    QZConversationMode conversationMode = QZConversationMode::none;

    template <class Coder>
    void coding(Coder& c) {
        c("auth_token", authToken);
        c("capabilities", capabilities, std::vector<std::string>{});
        c("personal_bot_id", botIdWithTimestamp);
        c("user_id", profileIdWithTimestamp);
        c("journey_last_updated", libraryLastUpdated);
        c("is_dev_user", isDevUser, false);
        c("conversation_mode", conversationMode, QZConversationMode::none);
    }

    // Throws platform::DecodingError, naming the key, when the payload does not map.
    static QZSessionInitResponse fromJSON(const platform::JSONValue& payload);
};

// Which optional capabilities the client announces at session start.
struct QZCapabilityConditions {
    bool wheelOfFortune = false;
    bool voiceCallRoleplay = false;
    bool quests = false;
    bool voiceMessages = false;
    bool memory = false;
    bool advancedAIWithBlur = false;
    bool advancedPrompts = false;
    bool personalityCards = false;
    bool stableDiffusionImage = false;
};

// Turns an open socket into a started session: sends "init", loads the bot, the profile and the
// chat, and then starts the session, which releases the held socket sends. Also follows the
// conversation mode, restarts the session on demand and logs out. Main thread only.
class QZSessionService : public std::enable_shared_from_this<QZSessionService> {
public:
    struct Dependencies {
        std::shared_ptr<QZSocketClient> socketClient;
        std::shared_ptr<QZIdentityService> identity;
        std::shared_ptr<DeviceIdentityService> deviceIdService;
        std::shared_ptr<QZSettingsService> settings;
        std::shared_ptr<QZHTTPClient> httpClient;
        std::shared_ptr<QZPersistenceService> persistence;
        std::shared_ptr<QZChatOperationsService> chatOperations;
        std::shared_ptr<QZBotOperationsService> botOperations;
        // The 64-digit text the security token starts with; shared with the server.
        std::string securityTokenPrefix;
        std::function<QZCapabilityConditions()> capabilityConditions;
        // The content version of the 3D engine's assets.
        std::function<std::string()> unityContentVersion;
        // The raw "init" answer, for the feature state; and the reset of that state at logout.
        std::function<void(const platform::JSONValue&)> onSessionStarted;
        std::function<void()> resetFeatureState;
        // What the leaving user's session leaves on the device; the shared wipe when none is given.
        std::shared_ptr<SessionDataWipe> sessionDataWipe;
        // The user operations' profile reload (one at a time), for a profile that is missing or older
        // than the answer says; a plain reload when none is given.
        std::function<platform::SignalProducer<platform::Void, platform::ErrorObject>()> reloadUserProfile;
        // Told every time the session has started (the first-meet check).
        std::function<void()> sessionDidInitialize;
    };

    // Information key of the security-token prefix.
    static constexpr std::string_view securityTokenPrefixInfoKey = "MirevanSecurityTokenPrefix";
    // The error code of a server error answer (from the socket client).
    static constexpr std::int64_t kServerErrorCode = 31337;
    // Tries of each start-up load before the start is given up (and the handshake runs again).
    static constexpr int kLoadAttempts = 11;

    explicit QZSessionService(Dependencies dependencies);

    // Sets up the session rules and the "voice_mode" handler; once.
    void start();
    void initSession();
    // The next moment the session is started, after it was closed (and the socket reconnected).
    platform::SignalProducer<platform::Void, platform::Never> restartSession();
    void logout();
    void innerLogout();
    void setClosedState();

    static std::vector<std::string> generateCapabilities(const QZCapabilityConditions& conditions);
    // SHA-512 of the prefix followed by the device id, in Base64 with CR LF after 64 characters.
    static std::string securityToken(const std::string& prefix, const std::string& deviceId);
    platform::JSONValue initPayload() const;

    QZSessionState state() const { return state_.value(); }
    platform::SignalProducer<QZSessionState, platform::Never> stateProducer() const;
    QZConversationMode conversationMode() const { return conversationMode_.value(); }
    const platform::MutableProperty<QZConversationMode>& conversationModeProperty() const {
        return conversationMode_;
    }
    bool noReconnect = false;

    // Every start that was given up after the loads kept failing.
    platform::Signal<platform::ErrorObject, platform::Never> startFailures() const {
        return startFailures_.first;
    }

private:
    void setState(QZSessionState state);
    void handleInitAnswer(std::uint64_t handshake, const platform::JSONValue* payload,
                          const std::optional<platform::ErrorObject>& error);
    void runLoad(std::uint64_t handshake, int attempt,
                 std::function<platform::SignalProducer<platform::Void, platform::ErrorObject>()> load,
                 std::shared_ptr<int> remaining, QZConversationMode mode);
    platform::SignalProducer<platform::Void, platform::ErrorObject> loadProfile(
        const QZIdWithTimestamp& profileId) const;
    void deleteStoredBot();
    bool isCurrent(std::uint64_t handshake) const { return handshake == handshake_ && !closedSinceInit_; }

    Dependencies deps_;
    platform::MutableProperty<QZSessionState> state_{QZSessionState::closed};
    platform::MutableProperty<QZConversationMode> conversationMode_{QZConversationMode::none};
    std::uint64_t handshake_ = 0;
    bool closedSinceInit_ = true;
    platform::DisposablePtr socketStateObservation_;
    platform::DisposablePtr ownStateObservation_;
    std::pair<platform::Signal<platform::ErrorObject, platform::Never>,
              platform::Observer<platform::ErrorObject, platform::Never>>
        startFailures_;
};

}  // namespace mirevan
