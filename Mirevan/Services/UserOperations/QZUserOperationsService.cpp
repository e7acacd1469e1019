#include <Mirevan/Services/UserOperations/QZUserOperationsService.h>

#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Networking/QZResponseJSON.h>
#include <Mirevan/Services/Entities/QZEntityMapperService.h>
#include <Mirevan/Services/Entities/QZJSONAdapter.h>
#include <Mirevan/Services/Session/QZSessionService.h>
#include <Mirevan/Services/Session/QZSettingsService.h>

#include <Analytics/Analytics.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Reactive/Future.h>
#include <Reactive/Just.h>
#include <Reactive/MapOperators.h>
#include <Reactive/Scheduler.h>
#include <Runtime/Guard.h>
#include <nlohmann/json.hpp>

namespace mirevan {

namespace {

// The JSON key the profile entity maps `property` to.
std::string profileJSONKey(const std::string& property) {
    for (const auto& row : QZUserProfileEntity().JSONKeyPathsByPropertyKey())
        if (row.property == property) return row.keyPath;
    return property;
}

// A list the entity keeps as JSON text; null when it is absent or not JSON.
platform::JSONValue listFromText(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    return platform::JSONValue::parse(*text, nullptr, false, true);
}

}  // namespace

QZUserOperationsService::QZUserOperationsService(std::shared_ptr<QZHTTPClient> httpClient,
                                                 std::shared_ptr<QZEntityStorageService> storage,
                                                 std::shared_ptr<QZPersistenceService> persistence,
                                                 std::shared_ptr<QZSessionService> session,
                                                 std::shared_ptr<QZIdentityService> identity,
                                                 std::shared_ptr<QZSettingsService> settings)
    : httpClient_(std::move(httpClient)),
      storage_(std::move(storage)),
      persistence_(std::move(persistence)),
      session_(std::move(session)),
      identity_(std::move(identity)),
      settings_(std::move(settings)) {}

QZUserOperationsService::ProfileSignal QZUserOperationsService::updateProfileWithDict(
    const platform::JSONValue& fields) {
    auto storage = storage_;
    return responseJSON(httpClient_->updateUserWithProfile(fields))
        .flatMap(platform::FlattenStrategy::concat,
                 [storage](const platform::JSONValue& answer) {
                     return QZEntityMapperService()
                         .mapEntityOfClass(QZUserProfileEntity::schema(), answer)
                         .flatMap(platform::FlattenStrategy::concat, [storage](const QZEntities& profile) {
                             return storage->overwriteEntitiesWithSignal(ProfileSignal::value(profile))
                                 .map([profile](const platform::Void&) { return profile; });
                         });
                 })
        .observeOn(platform::Scheduler::main())
        .on({.value =
                 [](const QZEntities&) { platform::db::DatabaseInstance::defaultInstance()->refresh(); }})
        .replay();
}

QZUserOperationsService::ProfileSignal QZUserOperationsService::updateUserProfile(
    const QZUserProfileEntity& profile) {
    platform::JSONValue fields;
    try {
        fields = QZJSONAdapter::JSONDictionaryFromModel(profile);
    } catch (const platform::ErrorObject& error) {
        return ProfileSignal::error(error);
    }
    // The entity keeps both lists as text; the update sends the lists.
    fields["goals"] = listFromText(profile.goals);
    fields["routines"] = listFromText(profile.dailyRoutines);
    return updateProfileWithDict(fields);
}

QZUserOperationsService::ProfileSignal QZUserOperationsService::setProfileNotifications(bool enabled) {
    Analytics::track(enabled ? "Notifications on" : "Notifications off");
    return updateProfileWithDict({{profileJSONKey("pushNotificationsEnabled"), enabled}});
}

QZUserOperationsService::ProfileSignal QZUserOperationsService::setRelationshipStatus(
    const std::string& status) {
    return updateProfileWithDict({{profileJSONKey("relationshipStatus"), status}});
}

void QZUserOperationsService::checkAccount(const std::optional<std::string>& firstName,
                                           const std::optional<std::string>& email,
                                           const std::optional<std::string>& password,
                                           std::function<void()> onSuccess, AccountCheckError onError) {
    httpClient_->checkAccountInfo(firstName, email, password)
        .subscribeNext(
            nullptr,
            [onError](const platform::ErrorObject& error) {
                if (!onError) return;
                const auto body = error.userInfoValue(kQZErrorFailingResponseBodyKey);
                const auto json =
                    body ? platform::JSONValue::parse(*body, nullptr, false, true) : platform::JSONValue();
                if (!json.is_object()) return onError(error, std::nullopt, std::nullopt);
                auto field = [&json](const char* key) -> std::optional<platform::JSONValue> {
                    auto found = json.find(key);
                    if (found == json.end()) return std::nullopt;
                    return *found;
                };
                onError(error, field("fields"), field("technical_message"));
            },
            [onSuccess] {
                if (onSuccess) onSuccess();
            });
}

QZUserOperationsService::ProfileSignal QZUserOperationsService::reloadUserProfile() {
    if (userProfileReloadSignal_) return *userProfileReloadSignal_;
    auto reload = persistence_->persistJSONFromSignal(responseJSON(httpClient_->getUser()),
                                                      QZUserProfileEntity::schema());
    userProfileReloadSignal_ = reload;
    auto clear = platform::guard(
        weak_from_this(), [](QZUserOperationsService& self) { self.userProfileReloadSignal_.reset(); });
    reload.subscribeNext(
        nullptr, [clear](const platform::ErrorObject&) { clear(); }, clear);
    return reload;
}

QZUserOperationsService::ProfileSignal QZUserOperationsService::setupEmail(const std::string& email,
                                                                           const std::string& password) {
    return persistence_->persistJSONFromSignal(responseJSON(httpClient_->setupEmail(email, password)),
                                               QZUserProfileEntity::schema());
}

QZUserOperationsService::AnswerSignal QZUserOperationsService::verifyUserEmail() {
    return responseJSON(httpClient_->verifyUserEmail()).replay();
}

QZUserOperationsService::AnswerSignal QZUserOperationsService::verifyCurrentPassword(
    const std::string& password) {
    return responseJSON(httpClient_->verifyCurrentPassword(password));
}

QZUserOperationsService::AnswerSignal QZUserOperationsService::updateEmail(const std::string& email,
                                                                           const std::string& password) {
    return responseJSON(httpClient_->updateEmail(email, password));
}

QZUserOperationsService::AnswerSignal QZUserOperationsService::updateOldPassword(
    const std::string& oldPassword, const std::string& newPassword) {
    return responseJSON(httpClient_->updateOldPassword(oldPassword, newPassword));
}

QZUserOperationsService::AnswerSignal QZUserOperationsService::deleteAccountWithPassword(
    const std::optional<std::string>& password) {
    return responseJSON(httpClient_->deleteAccountWithPassword(password))
        .on({.completed = platform::guard(
                 weak_from_this(), [](QZUserOperationsService& self) { self.session_->innerLogout(); })});
}

void QZUserOperationsService::logout() {
    session_->logout();
}

platform::AnyPublisher<std::optional<RelationshipStatusID>, platform::ErrorObject>
QZUserOperationsService::myRelationshipStatus() {
    std::optional<RelationshipStatusID> status;
    if (auto profile = QZUserProfileEntity::myProfile(); profile && profile->relationshipStatus)
        status = relationshipStatusFromWire(*profile->relationshipStatus);
    return platform::eraseToAnyPublisher(platform::Just(std::move(status)) |
                                         platform::setFailureType<platform::ErrorObject>());
}

platform::AnyPublisher<platform::Void, platform::ErrorObject> QZUserOperationsService::setRelationshipStatus(
    const RelationshipStatusID& status) {
    if (settings_) settings_->setIsRelationshipStatusChangedOnce(true);
    auto request = setRelationshipStatus(wireValue(status));
    platform::Future<platform::Void, platform::ErrorObject> answer(
        [request](platform::Future<platform::Void, platform::ErrorObject>::Promise promise) {
            using Answer = platform::Result<platform::Void, platform::ErrorObject>;
            request.start([promise](platform::Event<ProfileSignal::Value, platform::ErrorObject> event) {
                using Kind = decltype(event)::Kind;
                if (event.kind() == Kind::completed) promise(Answer::success(platform::Void{}));
                if (event.kind() == Kind::failed) promise(Answer::failure(event.error()));
            });
        });
    // Only how it ended matters: the stored profile is the entity store's business.
    return platform::eraseToAnyPublisher(std::move(answer) |
                                         platform::filter([](const platform::Void&) { return false; }));
}

}  // namespace mirevan
