#pragma once

#include <Mirevan/Services/Entities/QZPersistenceService.h>
#include <Mirevan/Services/Users/UserService.h>

#include <Core/ErrorObject.h>
#include <Core/JSONValue.h>
#include <Reactive/SignalProducer.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

class QZHTTPClient;
class QZEntityMapperService;
class QZIdentityService;
class QZSessionService;
class QZSettingsService;
class QZUserProfileEntity;

// The signed-in user's own account and profile: profile updates stored as the answer comes, one
// profile reload at a time, the e-mail and password actions, account deletion and logout; and, as
// the newer layer's `UserService`, the relationship status. Main thread.
class QZUserOperationsService : public UserService,
                                public std::enable_shared_from_this<QZUserOperationsService> {
public:
    using ProfileSignal = QZPersistenceService::EntitiesSignal;
    using AnswerSignal = platform::SignalProducer<platform::JSONValue, platform::ErrorObject>;
    using AccountCheckError = std::function<void(const platform::ErrorObject& error,
                                                 const std::optional<platform::JSONValue>& fields,
                                                 const std::optional<platform::JSONValue>& technicalMessage)>;

    QZUserOperationsService(std::shared_ptr<QZHTTPClient> httpClient,
                            std::shared_ptr<QZEntityStorageService> storage,
                            std::shared_ptr<QZPersistenceService> persistence,
                            std::shared_ptr<QZSessionService> session,
                            std::shared_ptr<QZIdentityService> identity,
                            std::shared_ptr<QZSettingsService> settings = nullptr);

    ProfileSignal updateUserProfile(const QZUserProfileEntity& profile);
    ProfileSignal setProfileNotifications(bool enabled);
    ProfileSignal setRelationshipStatus(const std::string& status);
    ProfileSignal updateProfileWithDict(const platform::JSONValue& fields);
    void checkAccount(const std::optional<std::string>& firstName, const std::optional<std::string>& email,
                      const std::optional<std::string>& password, std::function<void()> onSuccess,
                      AccountCheckError onError);
    // A reload still running is shared; after it ends the next call starts a new one.
    ProfileSignal reloadUserProfile();
    ProfileSignal setupEmail(const std::string& email, const std::string& password);
    AnswerSignal verifyUserEmail();
    AnswerSignal verifyCurrentPassword(const std::string& password);
    AnswerSignal updateEmail(const std::string& email, const std::string& password);
    AnswerSignal updateOldPassword(const std::string& oldPassword, const std::string& newPassword);
    // Logs out locally once the deletion succeeded.
    AnswerSignal deleteAccountWithPassword(const std::optional<std::string>& password);
    void logout();

    // UserService
    platform::AnyPublisher<std::optional<RelationshipStatusID>, platform::ErrorObject> myRelationshipStatus()
        override;
    // Marks the status as changed once in the settings first, whatever the answer.
    platform::AnyPublisher<platform::Void, platform::ErrorObject> setRelationshipStatus(
        const RelationshipStatusID& status) override;

private:
    std::shared_ptr<QZHTTPClient> httpClient_;
    std::shared_ptr<QZEntityStorageService> storage_;
    std::shared_ptr<QZPersistenceService> persistence_;
    std::shared_ptr<QZSessionService> session_;
    std::shared_ptr<QZIdentityService> identity_;
    std::shared_ptr<QZSettingsService> settings_;
    std::optional<ProfileSignal> userProfileReloadSignal_;
};

}  // namespace mirevan
