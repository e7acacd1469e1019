#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {
class UIViewController;
}

namespace mirevan {

// A track of the library, as the missions screen is opened for it.
struct TrackModel {
    std::string id;
    std::string title;
};

// The actions the router gives a missions screen it shows: closing it, and what its "go to chat"
// does. A missions screen implements this beside being a view controller.
class QZMissionsScreen {
public:
    virtual ~QZMissionsScreen() = default;
    std::function<void()> closeAction;
    std::function<void()> navigateToChat;
};

// The screens the object layer's router builds inside a session; the session's component implements
// it and the session router injector hands it to the router for the session's length.
class SessionRouterScreenFactory {
public:
    virtual ~SessionRouterScreenFactory() = default;

    virtual std::shared_ptr<platform::ui::UIViewController> deleteAccountScreen() = 0;
    virtual std::shared_ptr<platform::ui::UIViewController> editUserScreen() = 0;
    virtual std::shared_ptr<platform::ui::UIViewController> missionsScreen(const TrackModel& track) = 0;
    virtual std::shared_ptr<platform::ui::UIViewController> remindersScreen() = 0;
};

// Holds a factory so the object layer's router can keep it; forwards every screen to it.
class SessionRouterScreenFactoryWrapper final : public SessionRouterScreenFactory {
public:
    explicit SessionRouterScreenFactoryWrapper(std::shared_ptr<SessionRouterScreenFactory> factory)
        : factory(std::move(factory)) {}

    std::shared_ptr<platform::ui::UIViewController> deleteAccountScreen() override {
        return factory->deleteAccountScreen();
    }
    std::shared_ptr<platform::ui::UIViewController> editUserScreen() override {
        return factory->editUserScreen();
    }
    std::shared_ptr<platform::ui::UIViewController> missionsScreen(const TrackModel& track) override {
        return factory->missionsScreen(track);
    }
    std::shared_ptr<platform::ui::UIViewController> remindersScreen() override {
        return factory->remindersScreen();
    }

    const std::shared_ptr<SessionRouterScreenFactory> factory;
};

using QZRouterScreenFactory = SessionRouterScreenFactoryWrapper;

}  // namespace mirevan
