#include <Mirevan/Networking/QZHTTPClient.h>

#include <Networking/MultipartForm.h>
#include <Networking/PathSegment.h>

#include <Core/FileManager.h>
#include <Net/URLRequest.h>
#include <Runtime/Guard.h>

#include <nlohmann/json.hpp>

namespace mirevan {

using platform::JSONValue;
using M = QZHTTPMethod;

namespace {

std::string encodeAllButAlphanumerics(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0xF];
        }
    }
    return out;
}

JSONValue optionalFields(
    std::initializer_list<std::pair<const char*, const std::optional<std::string>*>> fields) {
    JSONValue object = JSONValue::object();
    for (const auto& [key, value] : fields)
        if (*value) object[key] = **value;
    return object;
}

std::string under(const char* base, const std::string& rest) {
    return std::string(base) + "/" + rest;
}

// The request `send` makes, or its failure at once when an id in its path cannot stand there.
template <class Send>
auto withIdsInPath(Send&& send) -> decltype(send()) {
    try {
        return send();
    } catch (const platform::ErrorObject& error) {
        return decltype(send())::error(error);
    }
}

}  // namespace

QZHTTPClient::QZHTTPClient(Dependencies dependencies) : dependencies_(std::move(dependencies)) {
    setupClient();
}

void QZHTTPClient::setupClient() {
    client_ = clientWithBaseURL(dependencies_.baseURL());
}

std::shared_ptr<QZHTTPSessionManager> QZHTTPClient::clientWithBaseURL(const platform::URL& url) const {
    return std::make_shared<QZHTTPSessionManager>(url, dependencies_.session, dependencies_.urlSession);
}

QZHTTPClient::Signal QZHTTPClient::doRequest(QZHTTPMethod method, const std::string& path,
                                             const JSONValue* parameters, std::optional<platform::Data> body,
                                             const std::map<std::string, std::string>& additionalHeaders) {
    // Hold the manager of this request: a refresh may replace the current one meanwhile.
    const auto manager = client_;
    return manager->doRequest(method, path, parameters, std::move(body), additionalHeaders);
}

QZHTTPClient::Signal QZHTTPClient::doRequest(QZHTTPMethod method, const std::string& path,
                                             const JSONValue* parameters,
                                             const MultipartBlock& multipartBlock) {
    MultipartForm form;
    if (parameters && parameters->is_object())
        for (const auto& [key, value] : parameters->items())
            form.parts.push_back(
                MultipartForm::Part::text(key, value.is_string() ? value.get<std::string>() : value.dump()));
    if (multipartBlock) multipartBlock(form);
    auto body = form.content();
    platform::Data bytes;
    try {
        bytes = body.asData()->produce();
    } catch (const std::exception& error) {
        return Signal::error(platform::ErrorObject::bridging(error));
    }
    std::map<std::string, std::string> headers;
    for (const auto& [name, value] : form.additionalHeaders()) headers[name.rawValue] = value;
    return doRequest(method, path, nullptr, std::move(bytes), headers);
}

JSONValue QZHTTPClient::unityVersionParamsAppending(const JSONValue* parameters) const {
    JSONValue out = parameters && parameters->is_object() ? *parameters : JSONValue::object();
    out["unity_bundle_version"] =
        dependencies_.unityContentVersion ? dependencies_.unityContentVersion() : std::string();
    return out;
}

std::string QZHTTPClient::reportSourceStringFromSource(QZBugReportSource source) {
    switch (source) {
        case QZBugReportSource::shakeMenu:
            return "shake_menu";
        case QZBugReportSource::appRating:
            return "App rating iOS";
        default:
            return "message_menu";
    }
}

QZHTTPClient::ValueSignal QZHTTPClient::pick(const Signal& signal, std::string key) {
    using Event = platform::Event<QZHTTPResult, platform::ErrorObject>;
    auto [picked, observer] = platform::Signal<JSONValue, platform::ErrorObject>::pipe();
    auto replayed = ValueSignal(picked).replay();
    signal.start([observer = observer, key](Event event) {
        switch (event.kind()) {
            case Event::Kind::value: {
                const auto& result = event.get();
                const auto* document =
                    result ? std::get_if<std::shared_ptr<const platform::JSONDocument>>(&*result) : nullptr;
                if (!document || !*document || !(*document)->root().is_object()) return;
                const auto& root = (*document)->root();
                if (const auto found = root.find(key); found != root.end() && !found->is_null())
                    observer.send(*found);
                return;
            }
            case Event::Kind::failed:
                return observer.sendFailed(event.error());
            case Event::Kind::completed:
                return observer.sendCompleted();
            case Event::Kind::interrupted:
                return observer.sendInterrupted();
        }
    });
    return replayed;
}

// MARK: Profile and account

QZHTTPClient::Signal QZHTTPClient::getUser() {
    return doRequest(M::GET, "profile");
}
QZHTTPClient::Signal QZHTTPClient::updateUserWithProfile(const JSONValue& profile) {
    return doRequest(M::PATCH, "profile", profile);
}
QZHTTPClient::Signal QZHTTPClient::deleteAccountWithPassword(const std::optional<std::string>& password) {
    return doRequest(M::DELETE, "profile", optionalFields({{"password", &password}}));
}
QZHTTPClient::Signal QZHTTPClient::checkAccountInfo(const std::optional<std::string>& firstName,
                                                    const std::optional<std::string>& email,
                                                    const std::optional<std::string>& password) {
    return doRequest(
        M::POST, "auth/verification/actions/check_account_info",
        optionalFields({{"user_first_name", &firstName}, {"email", &email}, {"password", &password}}));
}
QZHTTPClient::Signal QZHTTPClient::setupEmail(const std::string& email, const std::string& password) {
    return doRequest(M::POST, "profile/actions/set_password_and_email",
                     JSONValue{{"email", email}, {"password", password}});
}
QZHTTPClient::Signal QZHTTPClient::verifyUserEmail() {
    return doRequest(M::POST, "profile/actions/verify_email");
}
QZHTTPClient::Signal QZHTTPClient::verifyCurrentPassword(const std::string& password) {
    return doRequest(M::POST, "profile/actions/verify_password", JSONValue{{"password", password}});
}
QZHTTPClient::Signal QZHTTPClient::updateEmail(const std::string& email, const std::string& password) {
    return doRequest(M::POST, "profile/actions/update_email_with_verification",
                     JSONValue{{"email", email}, {"password", password}});
}
QZHTTPClient::Signal QZHTTPClient::updateOldPassword(const std::string& oldPassword,
                                                     const std::string& newPassword) {
    return doRequest(M::POST, "profile/actions/update_password",
                     JSONValue{{"old_password", oldPassword}, {"new_password", newPassword}});
}
QZHTTPClient::Signal QZHTTPClient::logout() {
    return doRequest(M::POST, "logout");
}
QZHTTPClient::Signal QZHTTPClient::getUserInterests() {
    return doRequest(M::GET, "user_interests");
}
QZHTTPClient::Signal QZHTTPClient::updateUserInterests(platform::Data json) {
    return doRequest(M::POST, "user_interests", nullptr, std::move(json));
}
QZHTTPClient::ValueSignal QZHTTPClient::getPushNotificationsSettings() {
    const auto& session = dependencies_.session;
    const std::string userId = session.userId ? session.userId() : std::string();
    const std::string deviceId = session.deviceId ? session.deviceId() : std::string();
    if (userId.empty() || deviceId.empty())
        return ValueSignal::error(
            platform::ErrorObject::urlError(platform::URLError::userAuthenticationRequired));
    return withIdsInPath([&] {
        return pick(doRequest(M::GET, "user_profiles/" + pathSegment(userId) + "/devices/" +
                                          pathSegment(deviceId) + "/push_notifications_settings"),
                    "enabled");
    });
}
QZHTTPClient::Signal QZHTTPClient::getFeatureState() {
    return doRequest(M::GET, "feature_state");
}
QZHTTPClient::Signal QZHTTPClient::updateFeatureStateWithDict(const JSONValue& state) {
    return doRequest(M::PUT, "feature_state", state);
}
QZHTTPClient::Signal QZHTTPClient::getRelationshipStatuses() {
    return doRequest(M::GET, "relationship_statuses");
}
QZHTTPClient::Signal QZHTTPClient::checkVersion(const std::string& version) {
    return doRequest(M::POST, "client_version_check/",
                     JSONValue{{"current_app_version", version}, {"user_platform", "ios"}});
}
QZHTTPClient::Signal QZHTTPClient::getHelp() {
    return doRequest(M::GET, "get_help");
}
QZHTTPClient::Signal QZHTTPClient::sendBugReport(const std::optional<std::string>& comment,
                                                 const std::optional<std::string>& messageId,
                                                 QZBugReportSource source,
                                                 const std::optional<platform::Data>& screenshotJPEG) {
    return doRequest(M::POST, "bugreport", nullptr, [&](MultipartForm& form) {
        if (messageId) form.parts.push_back(MultipartForm::Part::text("message_id", *messageId));
        if (comment) form.parts.push_back(MultipartForm::Part::text("comment", *comment));
        form.parts.push_back(
            MultipartForm::Part::text("report_source", reportSourceStringFromSource(source)));
        if (screenshotJPEG)
            form.parts.push_back({"screenshot",
                                  HttpBodyContent::data([jpeg = *screenshotJPEG] { return jpeg; }),
                                  std::nullopt, std::nullopt});
    });
}

// MARK: Chat and bot

QZHTTPClient::Signal QZHTTPClient::getChat() {
    return doRequest(M::GET, "personal_bot_chat");
}
QZHTTPClient::Signal QZHTTPClient::getPersonalBot() {
    return doRequest(M::GET, "personal_bot");
}
QZHTTPClient::Signal QZHTTPClient::updateBotWithProfileDict(const JSONValue& profile) {
    return doRequest(M::PATCH, "personal_bot", profile);
}
QZHTTPClient::Signal QZHTTPClient::uploadBotImageFromFile(const platform::URL& file,
                                                          const JSONValue& activeVariations,
                                                          const std::string& avatarId, float age) {
    const JSONValue info{{"active_variations", activeVariations}, {"avatar_id", avatarId}, {"age", age}};
    return doRequest(M::POST, "personal_bot/images", nullptr, [&](MultipartForm& form) {
        form.parts.push_back(MultipartForm::Part::text("image_info", info.dump()));
        form.parts.push_back({"image", HttpBodyContent::data([file] {
                                  return platform::FileManager::defaultManager().contents(file.filePath());
                              }),
                              file.lastPathComponent(), "image/jpeg"});
    });
}

// MARK: Media

QZHTTPClient::ValueSignal QZHTTPClient::uploadImage(platform::Data jpeg) {
    return pick(doRequest(M::POST, "images", nullptr, std::move(jpeg), {{"Content-Type", "image/jpeg"}}),
                "image_url");
}
QZHTTPClient::ValueSignal QZHTTPClient::uploadImageFromSignal(
    platform::SignalProducer<platform::Data, platform::ErrorObject> jpegs) {
    // Images may come after the client is gone: their uploads then end as cancelled.
    return jpegs
        .flatMap(platform::FlattenStrategy::merge,
                 platform::guardOr(
                     weak_from_this(),
                     ValueSignal::error(platform::ErrorObject::urlError(platform::URLError::cancelled)),
                     [](QZHTTPClient& client, platform::Data jpeg) {
                         return client.uploadImage(std::move(jpeg));
                     }))
        .replay();
}
QZHTTPClient::Signal QZHTTPClient::downloadImageWithS3ImageURL(const std::string& imageURL) {
    return doRequest(M::GET, "images?image_url=" + encodeAllButAlphanumerics(imageURL));
}
QZHTTPClient::Signal QZHTTPClient::downloadLevelImage(const std::string& level) {
    return withIdsInPath(
        [&] { return doRequest(M::GET, "leveling/levels/" + pathSegment(level) + "/icon_url"); });
}
QZHTTPClient::Signal QZHTTPClient::getMediaPreviewForUrlString(const std::string& url) {
    return doRequest(M::GET, "media_preview/", JSONValue{{"url", url}});
}
QZHTTPClient::ValueSignal QZHTTPClient::uploadVoiceMessage(platform::Data audio) {
    return pick(
        doRequest(M::POST, "voice_messages", nullptr, std::move(audio), {{"Content-Type", "audio/wav"}}),
        "voice_message_url");
}
platform::net::URLRequest QZHTTPClient::downloadVoiceMessageRequestWithURL(const platform::URL& url) const {
    return client_->request(
        M::GET, "voice_messages?voice_message_url=" + encodeAllButAlphanumerics(url.absoluteString()));
}

// MARK: Reminders, journey, music, avatars

QZHTTPClient::ValueSignal QZHTTPClient::getReminders() {
    return pick(doRequest(M::GET, "reminders/"), "reminders");
}
QZHTTPClient::Signal QZHTTPClient::setReminder(const JSONValue& reminder) {
    return doRequest(M::POST, "reminders/", reminder);
}
QZHTTPClient::Signal QZHTTPClient::getLibrary() {
    return doRequest(M::GET, "journey/tracks/");
}
QZHTTPClient::Signal QZHTTPClient::getSpotlight() {
    return doRequest(M::GET, "journey/spotlight");
}
QZHTTPClient::ValueSignal QZHTTPClient::getMissionsForTrackId(const std::string& trackId) {
    return withIdsInPath([&] {
        return pick(doRequest(M::GET, "journey/tracks/" + pathSegment(trackId) + "/missions"), "missions");
    });
}
QZHTTPClient::Signal QZHTTPClient::getRoomPlaylist() {
    return doRequest(M::GET, "media/music");
}
QZHTTPClient::Signal QZHTTPClient::getAvatarsWithGenderOrder(const std::string& genderOrder) {
    const JSONValue parameters{
        {"legacy_only", "false"}, {"store_customization", "true"}, {"gender_order", genderOrder}};
    return doRequest(M::GET, "3d_avatar_v2/models", unityVersionParamsAppending(&parameters));
}
QZHTTPClient::Signal QZHTTPClient::getAvatarBundlesInfoForUnityVersion(const std::string& version) {
    return doRequest(M::GET, "3d_avatar_v2/binaries/ios", JSONValue{{"version", version}});
}
QZHTTPClient::Signal QZHTTPClient::getAvatarCustomizationMeta(const std::string& avatarId,
                                                              const std::string& category) {
    return doRequest(M::GET, under(storeBasePath, "store_items"),
                     JSONValue{{"avatar_id", avatarId}, {"category_key", category}, {"only_free", "true"}});
}

// MARK: Saved chat items

QZHTTPClient::Signal QZHTTPClient::getSavedChatItemsTypes() {
    return doRequest(M::GET, under(savedChatItemsBasePath, "item_types"));
}
QZHTTPClient::Signal QZHTTPClient::getSavedChatItemsPreviews(const std::string& type, int offset, int limit) {
    return doRequest(M::GET, under(savedChatItemsBasePath, "previews"),
                     JSONValue{{"t", type}, {"limit", limit}, {"offset", offset}});
}
QZHTTPClient::Signal QZHTTPClient::getSavedChatItems(const std::vector<std::string>& ids) {
    return doRequest(M::POST, under(savedChatItemsBasePath, "actions/get_by_ids"), JSONValue{{"ids", ids}});
}
QZHTTPClient::Signal QZHTTPClient::markSavedChatItemAsRead(const std::vector<std::string>& ids) {
    return doRequest(M::POST, under(savedChatItemsBasePath, "actions/mark_as_read"), JSONValue{{"ids", ids}});
}
QZHTTPClient::Signal QZHTTPClient::updateSavedChatItem(const std::string& itemId, const JSONValue& fields) {
    return withIdsInPath(
        [&] { return doRequest(M::PATCH, under(savedChatItemsBasePath, pathSegment(itemId)), fields); });
}
QZHTTPClient::Signal QZHTTPClient::deleteSavedChatItem(const std::string& itemId) {
    return withIdsInPath(
        [&] { return doRequest(M::DELETE, under(savedChatItemsBasePath, pathSegment(itemId))); });
}

// MARK: Store

QZHTTPClient::Signal QZHTTPClient::convertGems(const std::string& productId) {
    return doRequest(M::POST, under(storeBasePath, "actions/convert_gems"),
                     JSONValue{{"product_id", productId}});
}
QZHTTPClient::Signal QZHTTPClient::getGemConversions() {
    return doRequest(M::GET, under(storeBasePath, "gem_conversions"));
}
QZHTTPClient::Signal QZHTTPClient::getStoreBoughtItems(const std::optional<std::string>& categoryId,
                                                       int offset, int limit) {
    JSONValue parameters{{"limit", limit}, {"offset", offset}};
    if (categoryId) parameters["category_id"] = *categoryId;
    return doRequest(M::GET, under(storeBasePath, "user_items"), parameters);
}
QZHTTPClient::Signal QZHTTPClient::getStorePurchaseLog(int offset, int limit) {
    return doRequest(M::GET, under(storeBasePath, "purchase_log"),
                     JSONValue{{"limit", limit}, {"offset", offset}});
}
QZHTTPClient::Signal QZHTTPClient::getStorefront() {
    return doRequest(M::GET, under(storeBasePath, "storefront_v2"));
}

}  // namespace mirevan
