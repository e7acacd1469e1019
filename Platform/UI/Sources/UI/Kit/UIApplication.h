#pragma once

#include <UI/Kit/UIApplicationDelegate.h>
#include <UI/Kit/UIScene.h>
#include <UI/MainTimer.h>

#include <Core/URL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {

class SceneConnection;
class UIWindow;

// Where the application stands: in front and taking input, in front but not taking input (focus
// elsewhere, a launch or a return in progress), or out of sight.
enum class UIApplicationState { active, inactive, background };

// Posted on the default notification centre with the application as the object, after the
// delegate heard the same change.
inline constexpr const char* UIApplicationDidFinishLaunchingNotification =
    "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* UIApplicationWillResignActiveNotification =
    "UIApplicationWillResignActiveNotification";
inline constexpr const char* UIApplicationDidBecomeActiveNotification =
    "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* UIApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* UIApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* UIApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";
inline constexpr const char* UIApplicationWillTerminateNotification =
    "UIApplicationWillTerminateNotification";

// Permission to go on running in the background while a piece of work finishes.
using UIBackgroundTaskIdentifier = std::uint64_t;
inline constexpr UIBackgroundTaskIdentifier UIBackgroundTaskInvalid = 0;

// The running application (main thread): its delegate and state, the scenes connected to it, the
// icon's badge and the background tasks. The application loop (`UIApplicationMain`) drives the state
// from the window's events; tests drive it through the same entry points.
class UIApplication {
public:
    static UIApplication& shared();

    // How long background tasks may run once the application is in the background.
    static constexpr double kBackgroundTaskAllowance = 30;
    // Opened with open(), it stands for the app's page of the system settings.
    static constexpr const char* openSettingsURLString = "app-settings:";

    const std::shared_ptr<UIApplicationDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

    UIApplicationState applicationState() const { return state_; }

    // --- lifecycle, as the application loop reports it. Each tells the delegate, then posts its
    // notification; a call that would not change the state does nothing, and nothing follows
    // `terminate()`.
    // Launching: the delegate's `applicationDidFinishLaunchingWithOptions`, then the notification.
    bool finishLaunching(const UIApplicationLaunchOptions& options);
    // To `active`, through `inactive` (will enter foreground) from the background.
    void becomeActive();
    // To `inactive` from `active` (will resign active).
    void resignActive();
    // To `background`, through `inactive` from `active`.
    void enterBackground();
    // From `background` to `inactive` (will enter foreground), ready to become active.
    void enterForeground();
    void receiveMemoryWarning();
    // The last state: the delegate hears `applicationWillTerminate` once.
    void terminate();
    bool isTerminating() const { return terminated_; }
    // A URL handed over to the running application goes to the delegate.
    bool openURL(const URL& url, const UIApplicationOpenURLOptions& options = {});

    // --- the icon's badge (the application loop shows it in the window's title)
    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int number);
    // Called after each change of the badge.
    std::function<void(int)> onBadgeChange;

    // --- background tasks: an expiration handler runs on the main thread once the task has had
    // `kBackgroundTaskAllowance` seconds of the platform clock in the background; a task still
    // running after its handler is ended then. `endBackgroundTask` ends a task once; later calls and
    // unknown identifiers are ignored.
    UIBackgroundTaskIdentifier beginBackgroundTask(std::string name, std::function<void()> expirationHandler);
    UIBackgroundTaskIdentifier beginBackgroundTask(std::function<void()> expirationHandler) {
        return beginBackgroundTask({}, std::move(expirationHandler));
    }
    void endBackgroundTask(UIBackgroundTaskIdentifier identifier);
    // Seconds left to the background tasks; the whole allowance while the application is in front.
    double backgroundTimeRemaining() const;
    std::size_t backgroundTaskCount() const { return tasks_.size(); }

    // --- remote notifications: the registration itself belongs to the push service, which installs
    // `remoteNotificationRegistrar`; it answers through the delegate.
    void registerForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const { return registeredForRemoteNotifications_; }
    std::function<void(UIApplication&)> remoteNotificationRegistrar;

    // --- URLs the program asks the system to open (a browser, the mail program): recorded and logged.
    void open(const URL& url, std::function<void(bool)> completion = {});
    const std::vector<URL>& openedURLs() const { return openedURLs_; }

    // --- windows and scenes
    // The windows of every connected scene (and bare ones), in the order they were made.
    std::vector<UIWindow*> windows() const;
    UIWindow* keyWindow() const;

    // The connected scenes, in the order they connected.
    const std::vector<std::shared_ptr<UIScene>>& connectedScenes() const { return scenes_; }
    // Connects `scene` until the returned connection ends. Connecting a scene twice is refused
    // (`platform::Error`).
    [[nodiscard]] SceneConnection connect(std::shared_ptr<UIScene> scene);

    // Back to a fresh, launched-nowhere application: no delegate, `inactive`, no badge or tasks
    // (tests end with it so no state leaks into the next).
    void reset();

private:
    friend class SceneConnection;
    UIApplication() = default;
    void disconnect(const UIScene* scene);
    void post(const char* name);
    void setState(UIApplicationState state);
    void startExpiry(UIBackgroundTaskIdentifier identifier);
    void expire(UIBackgroundTaskIdentifier identifier);

    struct BackgroundTask {
        std::string name;
        std::function<void()> expirationHandler;
        std::unique_ptr<MainTimer> expiry;  // runs only while the application is in the background
    };

    std::shared_ptr<UIApplicationDelegate> delegate_;
    std::vector<std::shared_ptr<UIScene>> scenes_;
    UIApplicationState state_ = UIApplicationState::inactive;
    bool launched_ = false;
    bool terminated_ = false;
    int badge_ = 0;
    std::map<UIBackgroundTaskIdentifier, BackgroundTask> tasks_;
    UIBackgroundTaskIdentifier lastTask_ = 0;
    double enteredBackground_ = 0;
    bool registeredForRemoteNotifications_ = false;
    std::vector<URL> openedURLs_;
};

// Keeps a scene connected while it lives (tests end theirs with the test, so none leaks into the next).
class SceneConnection {
public:
    SceneConnection() = default;
    SceneConnection(SceneConnection&& other) noexcept : scene_(std::exchange(other.scene_, nullptr)) {}
    SceneConnection& operator=(SceneConnection&& other) noexcept;
    ~SceneConnection() { disconnect(); }

    bool isConnected() const { return scene_ != nullptr; }
    void disconnect();

private:
    friend class UIApplication;
    explicit SceneConnection(const UIScene* scene) : scene_(scene) {}
    const UIScene* scene_ = nullptr;
};

}  // namespace platform::ui
