#include <Mirevan/Services/Session/QZLockSettings.h>

#include <Mirevan/Networking/Socket/QZSocketClient.h>

#include <Analytics/QZAnalytics.h>
#include <KeyValueStorage/KeychainStorage.h>
#include <KeyValueStorage/QZSettingsStorageService.h>
#include <Runtime/Guard.h>

#include <cmath>

namespace mirevan {

std::shared_ptr<QZLockSettings> QZLockSettings::make(std::shared_ptr<KeychainStorage> keychain) {
    auto settings = std::make_shared<QZLockSettings>(std::move(keychain));
    settings->observeApplication();
    return settings;
}

QZLockSettings::QZLockSettings(std::shared_ptr<KeychainStorage> keychain) : keychain_(std::move(keychain)) {}

void QZLockSettings::observeApplication() {
    auto& center = platform::NotificationCenter::defaultCenter();
    willResignActive_ = center.addObserver(
        std::string(kQZApplicationWillResignActiveNotification), nullptr,
        platform::guard(weak_from_this(), [](QZLockSettings& self, const platform::Notification&) {
            self.setEnterBackgroundDate(platform::Date::now());
        }));
    didBecomeActive_ = center.addObserver(
        std::string(kQZApplicationDidBecomeActiveNotification), nullptr,
        platform::guard(weak_from_this(), [](QZLockSettings& self, const platform::Notification&) {
            self.setEnterBackgroundDate(std::nullopt);
        }));
}

std::optional<std::string> QZLockSettings::passcode() {
    if (auto stored = keychain_->passcode.value()) return stored;
    // Older versions kept the PIN in the plain settings: it moves to the keychain on first read.
    auto legacy = QZSettingsStorageService::valueForKey(KeychainStorage::passcodeKey);
    const auto* text = legacy ? std::get_if<std::string>(&*legacy) : nullptr;
    if (!text) return std::nullopt;
    std::string pin = *text;
    keychain_->passcode.set(pin);
    QZSettingsStorageService::setValue(std::nullopt, KeychainStorage::passcodeKey);
    return pin;
}

void QZLockSettings::setPasscode(const std::optional<std::string>& passcode, bool suppressAnalytics) {
    if (!suppressAnalytics) {
        QZAnalytics::track(passcode && !passcode->empty() ? "Passcode enabled" : "Passcode disabled");
    }
    if (passcode) {
        keychain_->passcode.set(*passcode);
    } else {
        keychain_->passcode.remove();
    }
    didChange.send("passcode");
}

bool QZLockSettings::isBiometricActivated() const {
    return QZSettingsStorageService::boolForKey(biometricActivatedKey);
}

void QZLockSettings::setIsBiometricActivated(bool activated) {
    QZSettingsStorageService::setValue(activated, biometricActivatedKey);
    didChange.send("isBiometricActivated");
}

std::int64_t QZLockSettings::passcodeRequestTimeout() const {
    return QZSettingsStorageService::integerForKey(passcodeTimeoutKey);
}

void QZLockSettings::setPasscodeRequestTimeout(std::int64_t minutes) {
    QZSettingsStorageService::setValue(std::to_string(minutes), passcodeTimeoutKey);
    didChange.send("passcodeRequestTimeout");
}

bool QZLockSettings::shouldShowPinLock() const {
    if (!enterBackgroundDate_) return true;
    const double seconds = std::trunc(platform::Date::now().timeIntervalSince(*enterBackgroundDate_));
    return seconds / 60.0 >= static_cast<double>(passcodeRequestTimeout());
}

}  // namespace mirevan
