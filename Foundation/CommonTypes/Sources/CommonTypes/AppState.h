#pragma once

#include <Reactive/AnyPublisher.h>
#include <Reactive/Never.h>

namespace mirevan {

// The application's lifecycle state as the platform reports it.
enum class AppState { active, inactive, background };

// Whatever tracks the application's lifecycle.
class AppStateProviding {
public:
    virtual ~AppStateProviding() = default;

    virtual AppState appState() const = 0;
    // The state as it changes; a new subscriber first receives the current state.
    virtual platform::AnyPublisher<AppState, platform::Never> appStatePublisher() const = 0;
};

}  // namespace mirevan
