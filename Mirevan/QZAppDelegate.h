#pragma once

#include <Mirevan/Utilities/QZAppInitialSetupAware.h>

#include <Reactive/Disposable.h>
#include <UI/Kit/UIApplicationDelegate.h>

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {
class UIView;
class UIWindow;
}  // namespace platform::ui

namespace mirevan {

class AppComponent;
class AppCoordinator;
class QZObjectInjector;

// The application's delegate: at launch it takes the root window, builds the push service and puts
// the root coordinator's view in the window behind the launch screen; the initial setup runs once the
// app's start-up has finished, and work given to executeAfterInitialSetup waits for it. It also hands
// the application's lifecycle to the app-state observer, keeps the badge in step with unread
// messages, covers the window while in the background and routes opened URLs. Main thread.
class QZAppDelegate : public platform::ui::UIApplicationDelegate,
                      public QZAppInitialSetupAware,
                      public std::enable_shared_from_this<QZAppDelegate> {
public:
    // Over the process's default injector unless one is given.
    explicit QZAppDelegate(std::shared_ptr<QZObjectInjector> injector = nullptr);
    ~QZAppDelegate() override;

    bool applicationDidFinishLaunchingWithOptions(
        platform::ui::UIApplication& application,
        const platform::ui::UIApplicationLaunchOptions& options) override;
    void applicationWillResignActive(platform::ui::UIApplication& application) override;
    void applicationDidBecomeActive(platform::ui::UIApplication& application) override;
    void applicationDidEnterBackground(platform::ui::UIApplication& application) override;
    void applicationWillEnterForeground(platform::ui::UIApplication& application) override;
    void applicationDidReceiveMemoryWarning(platform::ui::UIApplication& application) override;
    void applicationWillTerminate(platform::ui::UIApplication& application) override;
    bool applicationOpenURL(platform::ui::UIApplication& application, const platform::URL& url,
                            const platform::ui::UIApplicationOpenURLOptions& options) override;
    bool applicationContinueUserActivity(
        platform::ui::UIApplication& application, const platform::ui::NSUserActivity& activity,
        std::function<void(std::vector<std::shared_ptr<platform::ui::UIResponder>>)> restorationHandler)
        override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(platform::ui::UIApplication& application,
                                                                     const platform::Data& token) override;
    void applicationDidFailToRegisterForRemoteNotificationsWithError(
        platform::ui::UIApplication& application, const platform::ErrorObject& error) override;

    void executeAfterInitialSetup(std::function<void()> block) override;
    bool passedInitialSetup() const { return passedInitialSetup_; }

    const std::shared_ptr<platform::ui::UIWindow>& window() const { return window_; }
    const std::shared_ptr<platform::ui::UIView>& sceneSnapshot() const { return sceneSnapshot_; }
    const std::shared_ptr<AppComponent>& appComponent() const { return appComponent_; }
    const std::shared_ptr<AppCoordinator>& appCoordinator() const { return appCoordinator_; }

    // Lets a test or a later feature shape the components before launch builds them.
    std::function<void(AppComponent&)> configureComponents;

private:
    void configureAppCoordinator(std::function<void()> completion);
    void initialSetup(platform::ui::UIApplication& application,
                      const platform::ui::UIApplicationLaunchOptions& options);
    void increaseLaunchCountIfNeeded();
    void executeWaitingBlocks();
    void startBadgeCounter(platform::ui::UIApplication& application);
    void addSceneSnapshot();
    void removeSceneSnapshot();

    std::shared_ptr<QZObjectInjector> injector_;
    std::shared_ptr<platform::ui::UIWindow> window_;
    // Notification banners, above the window.
    std::shared_ptr<platform::ui::UIWindow> pushBanners_;
    std::vector<std::function<void()>> waitingInitialSetupBlockList_;
    bool passedInitialSetup_ = false;
    std::shared_ptr<platform::ui::UIView> sceneSnapshot_;
    std::shared_ptr<AppComponent> appComponent_;
    std::shared_ptr<AppCoordinator> appCoordinator_;
    std::vector<platform::DisposablePtr> badgeObservations_;
};

}  // namespace mirevan
