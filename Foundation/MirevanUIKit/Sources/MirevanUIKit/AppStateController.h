#pragma once

#include <Security/LocalAuthenticationDevice.h>

#include <string_view>

#include <CommonTypes/AppState.h>

#include <Core/NotificationCenter.h>
#include <Reactive/ObservableObject.h>
#include <Reactive/Published.h>

#include <memory>

namespace mirevan {

// Follows the application's lifecycle notifications on a centre and publishes the state. It starts
// with the application's state; changes arrive on the main queue, and only a notification that
// differs from the one before changes it (the first always does). Main thread.
class AppStateController final : public platform::ObservableObject,
                                 public AppStateProviding,
                                 public std::enable_shared_from_this<AppStateController> {
public:
    static std::shared_ptr<AppStateController> make(
        platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter());

    platform::Published<AppState> state{this, AppState::inactive};

    // The biometry a fresh authentication context offers when it can evaluate biometrics, else none.
    static platform::security::BiometryType currentBiometryType();
    // Whether the hardware model is an iPhone of major generation 10 or later.
    static bool isIPhoneGeneration10OrLater();
    // The same for a model identifier ("iPhone10,3"): the text after "iPhone", its commas read as
    // points, must be a whole number of at least 10.
    static bool isIPhoneGeneration10OrLater(std::string_view modelIdentifier);

    AppState appState() const override { return state.value(); }
    // The current state, then every change.
    platform::AnyPublisher<AppState, platform::Never> appStatePublisher() const override;

private:
    AppStateController() = default;
    void received(AppState next);
    platform::NotificationObservation active_, inactive_, background_;
    std::optional<AppState> lastReceived_;
};

}  // namespace mirevan
