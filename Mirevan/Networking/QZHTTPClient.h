#pragma once

#include <Mirevan/Networking/QZHTTPSessionManager.h>

#include <Core/JSONValue.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::net {
struct URLRequest;
}

namespace mirevan {

class MultipartForm;

// Where the problem report came from.
enum class QZBugReportSource : int { messageMenu = 0, shakeMenu = 1, appRating = 2 };

// The object layer's REST client: one operation per backend endpoint, each one request through the
// current session manager, answered on the main queue as a replayed signal.
class QZHTTPClient : public std::enable_shared_from_this<QZHTTPClient> {
public:
    using Signal = QZHTTPSignal;
    using ValueSignal = platform::SignalProducer<platform::JSONValue, platform::ErrorObject>;

    struct Dependencies {
        QZHTTPSessionDependencies session;
        // The REST base URL of the server host provider, read at each (re)setup.
        std::function<platform::URL()> baseURL;
        // The content version of the 3D engine's bundles.
        std::function<std::string()> unityContentVersion;
        std::shared_ptr<platform::net::URLSession> urlSession;
    };

    explicit QZHTTPClient(Dependencies dependencies);

    void setupClient();
    void refreshClient() { setupClient(); }
    const std::shared_ptr<QZHTTPSessionManager>& client() const { return client_; }
    std::shared_ptr<QZHTTPSessionManager> clientWithBaseURL(const platform::URL& url) const;

    bool rejectsEachRequestDev() const { return client_->rejectsEachRequestDev(); }
    void setRejectsEachRequestDev(bool rejects) { client_->setRejectsEachRequestDev(rejects); }

    Signal doRequest(QZHTTPMethod method, const std::string& path,
                     const platform::JSONValue* parameters = nullptr,
                     std::optional<platform::Data> body = std::nullopt,
                     const std::map<std::string, std::string>& additionalHeaders = {});

    Signal doRequest(QZHTTPMethod method, const std::string& path, const platform::JSONValue& parameters) {
        return doRequest(method, path, &parameters);
    }

    // Appends the parts of a "multipart/form-data" body; the parameters' members come first, as text fields.
    using MultipartBlock = std::function<void(MultipartForm&)>;
    Signal doRequest(QZHTTPMethod method, const std::string& path, const platform::JSONValue* parameters,
                     const MultipartBlock& multipartBlock);

    platform::JSONValue unityVersionParamsAppending(const platform::JSONValue* parameters) const;
    static std::string reportSourceStringFromSource(QZBugReportSource source);

    // Profile and account
    Signal getUser();
    Signal updateUserWithProfile(const platform::JSONValue& profile);
    Signal deleteAccountWithPassword(const std::optional<std::string>& password);
    Signal checkAccountInfo(const std::optional<std::string>& firstName,
                            const std::optional<std::string>& email,
                            const std::optional<std::string>& password);
    Signal setupEmail(const std::string& email, const std::string& password);
    Signal verifyUserEmail();
    Signal verifyCurrentPassword(const std::string& password);
    Signal updateEmail(const std::string& email, const std::string& password);
    Signal updateOldPassword(const std::string& oldPassword, const std::string& newPassword);
    Signal logout();
    Signal getUserInterests();
    Signal updateUserInterests(platform::Data json);
    // The value of "enabled"; fails at once without a request when the user or device id is empty.
    ValueSignal getPushNotificationsSettings();
    Signal getFeatureState();
    Signal updateFeatureStateWithDict(const platform::JSONValue& state);
    Signal getRelationshipStatuses();
    Signal checkVersion(const std::string& version);
    Signal getHelp();
    // The screenshot is JPEG bytes (the caller encodes it at quality 0.3).
    Signal sendBugReport(const std::optional<std::string>& comment,
                         const std::optional<std::string>& messageId, QZBugReportSource source,
                         const std::optional<platform::Data>& screenshotJPEG);

    // Chat and bot
    Signal getChat();
    Signal getPersonalBot();
    Signal updateBotWithProfileDict(const platform::JSONValue& profile);
    // The file is sent as the JPEG part "image", named after the file.
    Signal uploadBotImageFromFile(const platform::URL& file, const platform::JSONValue& activeVariations,
                                  const std::string& avatarId, float age);

    // Media
    // Uploads an image as JPEG bytes (the object layer has no image encoder: callers encode, at
    // quality 0.9 unless they need another); delivers the answer's "image_url". Later subscribers
    // receive the last URL.
    ValueSignal uploadImage(platform::Data jpeg);
    // Uploads each JPEG the signal sends, one request each; starts at once.
    ValueSignal uploadImageFromSignal(platform::SignalProducer<platform::Data, platform::ErrorObject> jpegs);
    Signal downloadImageWithS3ImageURL(const std::string& imageURL);
    Signal downloadLevelImage(const std::string& level);
    Signal getMediaPreviewForUrlString(const std::string& url);
    // Uploads WAV bytes; delivers the answer's "voice_message_url".
    ValueSignal uploadVoiceMessage(platform::Data audio);
    // The stamped GET of a voice message, the link percent-encoded into the query.
    platform::net::URLRequest downloadVoiceMessageRequestWithURL(const platform::URL& url) const;

    // Reminders, journey, music, avatars
    ValueSignal getReminders();
    Signal setReminder(const platform::JSONValue& reminder);
    Signal getLibrary();
    Signal getSpotlight();
    ValueSignal getMissionsForTrackId(const std::string& trackId);
    Signal getRoomPlaylist();
    Signal getAvatarsWithGenderOrder(const std::string& genderOrder);
    Signal getAvatarBundlesInfoForUnityVersion(const std::string& version);
    Signal getAvatarCustomizationMeta(const std::string& avatarId, const std::string& category);

    // Saved chat items
    Signal getSavedChatItemsTypes();
    Signal getSavedChatItemsPreviews(const std::string& type, int offset, int limit);
    Signal getSavedChatItems(const std::vector<std::string>& ids);
    Signal markSavedChatItemAsRead(const std::vector<std::string>& ids);
    Signal updateSavedChatItem(const std::string& itemId, const platform::JSONValue& fields);
    Signal deleteSavedChatItem(const std::string& itemId);

    // Store
    Signal convertGems(const std::string& productId);
    Signal getGemConversions();
    Signal getStoreBoughtItems(const std::optional<std::string>& categoryId, int offset, int limit);
    Signal getStorePurchaseLog(int offset, int limit);
    Signal getStorefront();

    static constexpr const char* savedChatItemsBasePath = "saved_chat_items";
    static constexpr const char* storeBasePath = "store";

private:
    // The member `key` of a JSON-object answer; nothing (and no failure) otherwise.
    static ValueSignal pick(const Signal& signal, std::string key);

    Dependencies dependencies_;
    std::shared_ptr<QZHTTPSessionManager> client_;
};

}  // namespace mirevan
