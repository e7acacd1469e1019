#pragma once

#include <CommonTypes/AppState.h>

#include <Reactive/MutableProperty.h>
#include <Reactive/Never.h>
#include <Reactive/SignalProducer.h>

#include <memory>
#include <optional>

namespace mirevan {

// The one place that knows whether the application is active, inactive, in the background or
// terminating. The application delegate reports the platform's callbacks; everyone else reads or
// observes `state`. Main thread only.
class AppStateObserver : public AppStateProviding, public std::enable_shared_from_this<AppStateObserver> {
public:
    enum class State : int { inactive = 0, active = 1, background = 2, terminate = 3 };
    static std::optional<State> stateFromRawValue(int raw);

    static const std::shared_ptr<AppStateObserver>& shared();
    AppStateObserver() = default;

    // Every call sets the state, even to the one it holds.
    void appWillResignActive() { state.setValue(State::inactive); }
    void appDidBecomeActive() { state.setValue(State::active); }
    void appDidEnterBackground() { state.setValue(State::background); }
    void appWillTerminate() { state.setValue(State::terminate); }

    bool isInBackground() const { return state.value() == State::background; }
    // Whether the state is background: the current answer, then each change of it.
    platform::SignalProducer<bool, platform::Never> appInBackgroundSignal() const;

    // The state as the rest of the app's packages read it (terminating reads as background).
    AppState appState() const override;
    platform::AnyPublisher<AppState, platform::Never> appStatePublisher() const override;

    platform::MutableProperty<State> state{State::inactive};
};

}  // namespace mirevan
