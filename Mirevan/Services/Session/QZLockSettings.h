#pragma once

#include <Core/Date.h>
#include <Core/NotificationCenter.h>
#include <Reactive/PassthroughSubject.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mirevan {

class KeychainStorage;

// The notification posted when the application is about to leave the active state.
inline constexpr std::string_view kQZApplicationWillResignActiveNotification =
    "ApplicationWillResignActiveNotification";

// The passcode lock's settings: the PIN (in the keychain), whether biometrics may open the lock and
// after how many minutes away the PIN is asked again (both in the settings, for the installation),
// and when the application last left the active state. One exists per run, made by the identity
// service. Main thread only.
class QZLockSettings : public std::enable_shared_from_this<QZLockSettings> {
public:
    static constexpr std::string_view biometricActivatedKey = "kBiometricActivated";
    static constexpr std::string_view passcodeTimeoutKey = "PasscodeTimeout";

    // Also starts following the application's activity on the default notification center.
    static std::shared_ptr<QZLockSettings> make(std::shared_ptr<KeychainStorage> keychain);
    explicit QZLockSettings(std::shared_ptr<KeychainStorage> keychain);

    // The PIN. One that an older version left in the plain settings moves to the keychain here.
    std::optional<std::string> passcode();
    // Tracks "Passcode enabled" or "Passcode disabled" unless suppressed; none removes the PIN.
    void setPasscode(const std::optional<std::string>& passcode, bool suppressAnalytics = false);
    // Logout: the PIN goes without an analytics event.
    void resetPasscodeWithoutAnalytics() { setPasscode(std::nullopt, true); }
    bool isPasscodeSet() { return passcode().value_or("").size() > 0; }

    bool isBiometricActivated() const;
    void setIsBiometricActivated(bool activated);
    // Minutes.
    std::int64_t passcodeRequestTimeout() const;
    void setPasscodeRequestTimeout(std::int64_t minutes);

    const std::optional<platform::Date>& enterBackgroundDate() const { return enterBackgroundDate_; }
    void setEnterBackgroundDate(std::optional<platform::Date> date) {
        enterBackgroundDate_ = std::move(date);
    }

    // Whether the PIN is due: always without a moment of leaving, else once the whole minutes away
    // reach the timeout.
    bool shouldShowPinLock() const;

    // The name of each observable property ("passcode", "isBiometricActivated",
    // "passcodeRequestTimeout") after every write to it.
    platform::PassthroughSubject<std::string> didChange;

private:
    void observeApplication();

    std::shared_ptr<KeychainStorage> keychain_;
    std::optional<platform::Date> enterBackgroundDate_;
    platform::NotificationObservation willResignActive_;
    platform::NotificationObservation didBecomeActive_;
};

// The one question the session asks before showing its content.
class PinLockControlling {
public:
    virtual ~PinLockControlling() = default;
    virtual bool isPinLockNeeded() = 0;
};

}  // namespace mirevan
