#include <KeyValueStorage/KeychainStorage.h>
#include <KeyValueStorage/QZSettingsStorageService.h>
#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Services/Session/QZIdentityService.h>

#include <Analytics/Analytics.h>
#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <Logger/Logger.h>
#include <ObjectStore/Configuration.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>

namespace mirevan {

QZIdentityService::QZIdentityService(std::shared_ptr<KeychainStorage> keychain,
                                     std::shared_ptr<QZSettingsService> settings)
    : keychain_(std::move(keychain)), settings_(std::move(settings)) {
    userId_.setValue(userId());
    userIdSubject_.send(userId());
}

void QZIdentityService::wakeUp() {
    keychain_->migrateUserAuthenticationIfNeeded();
    lockSettings_ = QZLockSettings::make(keychain_);
    userId_.setValue(userId());
    userIdSubject_.send(userId());
    personalDefaultsReset_ = PersonalDefaultsStorage::resetAtLogout(userIdPublisher());
    databaseObservation_ = platform::db::DatabaseInstance::observeCommits(
        platform::db::Configuration::defaultConfiguration(), platform::DispatchQueue::main(),
        platform::guard(weak_from_this(), &QZIdentityService::updateProfileFlags));
    updateProfileFlags();
}

void QZIdentityService::updateProfileFlags() {
    auto database = platform::db::DatabaseInstance::defaultInstance();
    database->refresh();
    auto profile = QZUserProfileEntity::myProfile();
    bool loggedIn = profile && profile->isLoggedIn();
    std::int64_t onboarding = profile ? profile->onboardingState : 0;
    bool canShow = profile && profile->canShowProfile();
    if (loggedIn_.value() != loggedIn) loggedIn_.setValue(loggedIn);
    if (onboardingState_.value() != onboarding) onboardingState_.setValue(onboarding);
    if (canShowProfile_.value() != canShow) canShowProfile_.setValue(canShow);
}

bool QZIdentityService::isPinLockNeeded() {
    return lockSettings_ && lockSettings_->isPasscodeSet() && lockSettings_->shouldShowPinLock();
}

std::optional<std::string> QZIdentityService::userId() const {
    return keychain_->userID();
}

std::optional<std::string> QZIdentityService::authToken() const {
    return keychain_->accessToken();
}

bool QZIdentityService::userHasPassword() const {
    auto stored = keychain_->userAuthentication.value();
    return stored && std::holds_alternative<UserAuthenticationData::Basic>(stored->authType);
}

std::shared_ptr<QZUserProfileEntity> QZIdentityService::currentUserProfile() {
    auto id = userId();
    if (!id) return nullptr;
    if (cachedProfile_ && !cachedProfile_->isInvalidated() && cachedProfile_->id == *id)
        return cachedProfile_;
    cachedProfile_ = QZUserProfileEntity::objectForPrimaryKey(*id);
    if (cachedProfile_) return cachedProfile_;
    auto profile = std::make_shared<QZUserProfileEntity>();
    profile->id = *id;
    auto database = platform::db::DatabaseInstance::defaultInstance();
    if (database->isInWriteTransaction()) {
        database->add(profile, platform::db::UpdatePolicy::update);
    } else {
        database->write([&] { database->add(profile, platform::db::UpdatePolicy::update); });
    }
    cachedProfile_ = profile;
    return profile;
}

bool QZIdentityService::askedForRemoteNotifications() const {
    return QZSettingsStorageService::valueForKey(askedForNotificationsKey).has_value();
}

void QZIdentityService::setAskedForRemoteNotifications(bool asked) {
    QZSettingsStorageService::setValue(
        asked ? std::optional<platform::UserDefaults::Value>(true) : std::nullopt, askedForNotificationsKey);
}

bool QZIdentityService::setUser(const std::optional<UserAuthenticationData>& authData) {
    auto stored = keychain_->userAuthentication.value();
    if (stored == authData) return false;
    if (stored) {
        LogDebug("Deleting user id " + stored->userID.rawValue, LogCategoryFlag::other);
        try {
            auto database = platform::db::DatabaseInstance::defaultInstance();
            database->write([&] {
                if (auto profile = database->object<QZUserProfileEntity>(stored->userID.rawValue))
                    database->cascadeDelete(*profile, true);
            });
        } catch (const std::exception& error) {
            LogWarn("Could not delete the previous user's profile: " + std::string(error.what()),
                    LogCategoryFlag::other);
        }
    }
    cachedProfile_.reset();
    LogDebug("Saving user id: " + (authData ? authData->userID.rawValue : std::string("none")),
             LogCategoryFlag::other);
    keychain_->userAuthentication.set(authData);
    auto current = userId();
    Analytics::identify(current);
    userId_.setValue(current);
    userIdSubject_.send(current);
    return true;
}

platform::SignalProducer<std::optional<std::string>, platform::Never> QZIdentityService::userIdProducer()
    const {
    return userId_.producer().skipRepeats();
}

}  // namespace mirevan
