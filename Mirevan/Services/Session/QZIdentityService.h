#pragma once

#include <Mirevan/Services/Session/QZLockSettings.h>

#include <KeyValueStorage/UserAuthenticationData.h>

#include <ObjectStore/NotificationToken.h>
#include <Reactive/AnyCancellable.h>
#include <Reactive/AnyPublisher.h>
#include <Reactive/CurrentValueSubject.h>
#include <Reactive/MutableProperty.h>
#include <Reactive/SignalProducer.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

class KeychainStorage;
class QZSettingsService;
class QZUserProfileEntity;

// Who is signed in: the user id and auth token of the stored credentials, the user's stored profile
// and the flags derived from it. setUser(authData) is how sign-in and logout change the user.
// Used on the main thread.
class QZIdentityService : public PinLockControlling, public std::enable_shared_from_this<QZIdentityService> {
public:
    // The settings key that remembers the notification-permission question.
    static constexpr std::string_view askedForNotificationsKey = "Notifications";

    QZIdentityService(std::shared_ptr<KeychainStorage> keychain, std::shared_ptr<QZSettingsService> settings);

    // After construction: migrates legacy credentials, follows the stored profile, and empties the
    // personal defaults whenever the signed-in user goes.
    void wakeUp();

    std::optional<std::string> userId() const;
    std::optional<std::string> authToken() const;
    bool userHasPassword() const;

    // The signed-in user's stored profile; created empty when none is stored yet. None without a user.
    std::shared_ptr<QZUserProfileEntity> currentUserProfile();

    // Derived from the stored profile, on the main thread after every change of the database.
    bool loggedIn() const { return loggedIn_.value(); }
    bool canShowProfile() const { return canShowProfile_.value(); }
    std::int64_t onboardingState() const { return onboardingState_.value(); }
    const platform::MutableProperty<bool>& loggedInProperty() const { return loggedIn_; }

    // The passcode lock's settings, made at wake-up and kept for the run.
    const std::shared_ptr<QZLockSettings>& lockSettings() const { return lockSettings_; }
    // A non-empty passcode is set and the lock is due.
    bool isPinLockNeeded() override;

    bool isDevUser = false;
    bool isDevMode() const { return isDevUser; }

    bool askedForRemoteNotifications() const;
    void setAskedForRemoteNotifications(bool asked);

    void resetUserInfo() {}

    // Stores new credentials, or removes them. Returns whether anything changed; the previous user's
    // stored profile is deleted.
    bool setUser(const std::optional<UserAuthenticationData>& authData);
    bool deleteUser() { return setUser(std::nullopt); }

    // The signed-in user id now and after every change; repeats skipped.
    platform::SignalProducer<std::optional<std::string>, platform::Never> userIdProducer() const;
    platform::AnyPublisher<std::optional<std::string>> userIdPublisher() const { return userIdSubject_; }

    const std::shared_ptr<QZSettingsService>& settings() const { return settings_; }

private:
    void updateProfileFlags();

    std::shared_ptr<KeychainStorage> keychain_;
    std::shared_ptr<QZSettingsService> settings_;
    std::shared_ptr<QZUserProfileEntity> cachedProfile_;
    std::shared_ptr<QZLockSettings> lockSettings_;
    platform::MutableProperty<bool> loggedIn_{false};
    platform::MutableProperty<bool> canShowProfile_{false};
    platform::MutableProperty<std::int64_t> onboardingState_{0};
    platform::MutableProperty<std::optional<std::string>> userId_{std::nullopt};
    platform::CurrentValueSubject<std::optional<std::string>> userIdSubject_{std::nullopt};
    platform::db::NotificationToken databaseObservation_;
    platform::AnyCancellable personalDefaultsReset_;
};

}  // namespace mirevan
