#pragma once

#include <Mirevan/GeneralEntities/Windows/AppWindowType.h>

#include <Core/NotificationCenter.h>
#include <UI/Kit/UIWindow.h>

#include <map>
#include <memory>
#include <optional>

namespace mirevan {

// The application's windows: the root window carries the interface, the alert window floats over it
// and lets touches through where it shows nothing, the status-bar window takes no touches. Each is
// made on first request and kept for the run. Main thread only.
// The root window: it turns the shake into the notification that opens the developer menu.
class AppRootWindow : public platform::ui::UIWindow {
public:
    static constexpr const char* deviceDidShakeNotification = "deviceDidShakeNotification";
    using UIWindow::UIWindow;
    void motionEnded(platform::ui::UIEventSubtype motion, const platform::ui::UIEvent* event) override;
};

// A window that lets a touch through to the windows below where it shows nothing of its own.
class TouchTransparentWindow : public platform::ui::UIWindow {
public:
    using UIWindow::UIWindow;
    bool shouldPassGestures = true;
    platform::ui::UIView* hitTest(platform::gfx::Point p, const platform::ui::UIEvent* event) override;
};

class AppWindowsManager : public std::enable_shared_from_this<AppWindowsManager> {
public:
    // The process's manager: made on first use, with the root window key and visible.
    static const std::shared_ptr<AppWindowsManager>& shared();

    // A manager of its own, with its root window made and active (the shared one is one of these).
    static std::shared_ptr<AppWindowsManager> make();

    const std::shared_ptr<platform::ui::UIWindow>& getWindow(AppWindowType type);
    // Shows `type`'s window: the root window becomes key; any other shown window but the root and
    // status-bar ones is hidden. Nothing when `type` is already the active one.
    void setActiveWindow(AppWindowType type);
    // The type of the manager's window that last became key; none while the key window is not one of
    // the manager's.
    std::optional<AppWindowType> activeWindowType() const { return activeWindowType_; }

    ~AppWindowsManager();
    AppWindowsManager(const AppWindowsManager&) = delete;
    AppWindowsManager& operator=(const AppWindowsManager&) = delete;

private:
    AppWindowsManager();
    void windowDidBecomeKey(const platform::ui::UIWindow* window);

    // Surfaces of windows made while no window scene is connected; declared first, so that the
    // windows on them go first.
    std::map<AppWindowType, std::unique_ptr<platform::ui::Window>> ownSurfaces_;
    std::map<AppWindowType, std::shared_ptr<platform::ui::UIWindow>> windowsByType_;
    std::optional<AppWindowType> activeWindowType_;
    platform::NotificationObservation keyWindowObservation_;
};

}  // namespace mirevan
