#pragma once

#include <Mirevan/GeneralEntities/Flows/UserAuthInfo.h>

#include <Runtime/Task.h>
#include <UI/AnyView.h>

#include <functional>
#include <string>

namespace mirevan {

// The flows the root and session coordinators switch between, as those coordinators see them. Each
// flow's own coordinator implements its interface; until a flow is built, a placeholder does. Every
// `view()` is the flow's declarative root, observing the flow's coordinator.

// The authentication flow.
class AuthCoordinating {
public:
    struct Output {
        // A user signed in or signed up.
        std::function<void(const UserAuthInfo&)> onFinish;
    };

    virtual ~AuthCoordinating() = default;
    virtual void setOutput(Output output) = 0;
    // Shows the one-time-token sign-in for `token`.
    virtual void signInWithOnetimeToken(const std::string& token) = 0;
    virtual platform::ui::AnyView view() = 0;
};

// One signed-in session. The root coordinator awaits `onStart()` (the setup step the session's
// component gives it) before it shows `view()`, then sets the output.
class SessionCoordinating {
public:
    struct Output {
        // The session ended (sign-out, the user id went away, onboarding cancelled).
        std::function<void()> onFinish;
    };

    virtual ~SessionCoordinating() = default;
    virtual platform::Task<void> onStart() = 0;
    virtual void setOutput(Output output) = 0;
    virtual platform::ui::AnyView view() = 0;
};

// The onboarding flow of a new user.
class OnboardingCoordinating {
public:
    struct Output {
        std::function<void()> onFinish;
        std::function<void()> onCancel;
    };

    virtual ~OnboardingCoordinating() = default;
    virtual void setOutput(Output output) = 0;
    virtual platform::ui::AnyView view() = 0;
};

// The main scene of a session.
class MainSceneCoordinating {
public:
    struct Output {
        // The main scene ends the session.
        std::function<void()> onFinish;
    };

    virtual ~MainSceneCoordinating() = default;
    virtual void setOutput(Output output) = 0;
    virtual platform::ui::AnyView view() = 0;
};

}  // namespace mirevan
