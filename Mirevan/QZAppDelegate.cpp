#include <Mirevan/QZAppDelegate.h>

#include <Mirevan/DependencyGraph/AppComponent.h>
#include <Mirevan/DependencyGraph/AppCoordinatorComponent.h>
#include <Mirevan/QZMainModule.h>

#include <Mirevan/GeneralEntities/AppCoordinator/AppCoordinatorView.h>
#include <Mirevan/GeneralEntities/GeneralViews/BaseViewController/HostingContainerVC.h>
#include <Mirevan/GeneralEntities/URLHandling/AppURLHandler.h>
#include <Mirevan/GeneralEntities/Windows/AppWindowsManager.h>
#include <Mirevan/Services/APNs/APNService.h>
#include <Mirevan/Services/AppEvents/AppEventsService.h>
#include <Mirevan/Services/Application/AppStateObserver.h>
#include <Mirevan/Services/Application/FontOverride.h>
#include <Mirevan/Services/Chat/QZChatOperationsService.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Services/Session/QZSessionService.h>
#include <Mirevan/Services/Session/QZSettingsService.h>
#include <Mirevan/Services/Sync/Uploading/QZImageUploadingService.h>
#include <Mirevan/Services/Sync/Uploading/QZVoiceMessageUploadingService.h>
#include <Mirevan/Utilities/Logging/LogFramework.h>

#include <Analytics/AttributionService.h>
#include <Analytics/QZAnalytics.h>
#include <Core/FileManager.h>
#include <Core/URLComponents.h>
#include <Logger/Logger.h>
#include <Net/URLCache.h>
#include <ObjectStore/Configuration.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <Services/ExternalSignInProvider.h>
#include <Services/NotificationBannerWindow.h>
#include <UI/Kit/Controllers/UIHostingController.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIWindow.h>
#include <Utilities/LogMasking.h>

namespace mirevan {

using platform::ui::UIApplication;

QZAppDelegate::QZAppDelegate(std::shared_ptr<QZObjectInjector> injector) : injector_(std::move(injector)) {}
QZAppDelegate::~QZAppDelegate() = default;

bool QZAppDelegate::applicationDidFinishLaunchingWithOptions(
    UIApplication& application, const platform::ui::UIApplicationLaunchOptions& options) {
    if (!injector_)
        injector_ = std::shared_ptr<QZObjectInjector>(std::shared_ptr<void>(), &defaultInjector());
    window_ = AppWindowsManager::shared()->getWindow(AppWindowType::root);
    waitingInitialSetupBlockList_.clear();
    APNService::buildSharedInstance(shared_from_this());
    // The remote registration answers through this delegate; banners show above the window.
    if (auto* scene = window_ ? window_->windowScene() : nullptr)
        pushBanners_ = platform::services::installPushPlatform(application, *scene);
    QZAnalytics::setBuiltForTests(false);
    appComponent_ = std::make_shared<AppComponent>(injector_);
    if (configureComponents) configureComponents(*appComponent_);
    configureAppCoordinator(platform::guard(weak_from_this(), [&application, options](QZAppDelegate& self) {
        self.initialSetup(application, options);
    }));
    LogTrace("Application didFinishLaunching");
    return true;
}

namespace {
platform::Task<void> appStart(std::shared_ptr<AppComponent> component, std::function<void()> completion) {
    co_await component->startUp();
    co_await platform::switchTo(platform::DispatchQueue::main());
    completion();
}
}  // namespace

void QZAppDelegate::configureAppCoordinator(std::function<void()> completion) {
    auto coordinatorComponent = std::make_shared<AppCoordinatorComponent>(appComponent_);
    appCoordinator_ = coordinatorComponent->makeAppCoordinator(
        AppCoordinator::Setup{[component = appComponent_, completion = std::move(completion)] {
            return appStart(component, completion);
        }});
    // The root view's host: a clear background under the app's gradient, light status-bar content.
    auto root =
        std::make_shared<HostingContainerVC>(platform::ui::AnyView(AppCoordinatorView{appCoordinator_}));
    root->statusBarStyle = platform::ui::UIStatusBarStyle::lightContent;
    platform::ui::setRootViewController(*window_, root);
}

void QZAppDelegate::initialSetup(UIApplication& application,
                                 const platform::ui::UIApplicationLaunchOptions& options) {
    increaseLaunchCountIfNeeded();
    const auto caches = platform::FileManager::defaultManager().path(platform::SearchPathDirectory::caches);
    platform::net::URLCache::setShared(
        std::make_shared<platform::net::URLCache>(4'194'304, 33'554'432, caches / "app_url_cache"));
    Logger::logDatabaseInfo(
        "Database file: " + platform::db::Configuration::defaultConfiguration().path.string(), __FILE__,
        __func__, __LINE__);
    // Sends and uploads the last run left unfinished become failed, so they can be sent again; not awaited.
    injector_->instance<QZEntityStorageService>()->markUnfinishedProcessesAsFailed().start();

    if (options.url) {
        platform::DispatchQueue::main()->async(
            [url = *options.url] { AppURLHandler::shared()->handle(url); });
    }
    QZAnalytics::track("Application launched",
                       {{"user platform", "ios"},
                        {"from notification", options.remoteNotification ? "true" : "false"},
                        {"from welcome email", options.url ? "true" : "false"}});
    overrideInitialize();

    platform::DispatchQueue::main()->async(
        platform::guard(weak_from_this(), [&application](QZAppDelegate& self) {
            AttributionService::shared()->didFinishLaunching({});
            self.startBadgeCounter(application);
            self.injector_->instance<AppEventsService>()->applicationStarted();
            self.injector_->instance<QZSessionService>()->start();
            self.injector_->instance<QZImageUploadingService>()->setup();
            self.injector_->instance<QZVoiceMessageUploadingService>()->setup();
            self.passedInitialSetup_ = true;
            self.executeWaitingBlocks();
        }));
}

void QZAppDelegate::increaseLaunchCountIfNeeded() {
    auto settings = injector_->instance<QZSettingsService>();
    if (settings->isFirstAppLaunch()) {
        settings->appLaunchedFirstTime();
        QZAnalytics::track("Application first launch", {{"user platform", "ios"}});
    }
    settings->increaseLaunchCountIfAuthorized();
}

void QZAppDelegate::executeAfterInitialSetup(std::function<void()> block) {
    if (passedInitialSetup_) {
        block();
        return;
    }
    waitingInitialSetupBlockList_.push_back(std::move(block));
}

void QZAppDelegate::executeWaitingBlocks() {
    auto blocks = std::move(waitingInitialSetupBlockList_);
    waitingInitialSetupBlockList_.clear();
    for (auto& block : blocks) block();
}

void QZAppDelegate::startBadgeCounter(UIApplication& application) {
    auto chats = injector_->instance<QZChatOperationsService>();
    auto appState = AppStateObserver::shared();
    UIApplication* app = &application;
    // The badge shows that something is unread, not how much. In the background a higher number a
    // push set stays until the app is back.
    badgeObservations_.push_back(
        chats->totalUnreadCountProperty().producer().startWithValues([app, appState](std::int64_t unread) {
            if (appState->isInBackground() && app->applicationIconBadgeNumber() >= unread) return;
            app->setApplicationIconBadgeNumber(unread > 0 ? 1 : 0);
        }));
    badgeObservations_.push_back(
        appState->appInBackgroundSignal().startWithValues([app, weakChats = std::weak_ptr(chats)](bool) {
            if (auto chats = weakChats.lock())
                app->setApplicationIconBadgeNumber(chats->totalUnreadCount() > 0 ? 1 : 0);
        }));
}

void QZAppDelegate::applicationWillResignActive(UIApplication&) {
    LogTrace("Application willResignActive");
    AppStateObserver::shared()->appWillResignActive();
}

void QZAppDelegate::applicationDidBecomeActive(UIApplication&) {
    LogTrace("Application didBecomeActive");
    AttributionService::shared()->didBecomeActive();
    AppStateObserver::shared()->appDidBecomeActive();
}

void QZAppDelegate::applicationDidEnterBackground(UIApplication&) {
    LogTrace("Application didEnterBackground");
    AppStateObserver::shared()->appDidEnterBackground();
    addSceneSnapshot();
}

void QZAppDelegate::applicationWillEnterForeground(UIApplication&) {
    LogTrace("Application willEnterForeground");
    removeSceneSnapshot();
}

void QZAppDelegate::applicationDidReceiveMemoryWarning(UIApplication&) {
    LogTrace("Application didReceiveMemoryWarning");
}

void QZAppDelegate::applicationWillTerminate(UIApplication&) {
    LogTrace("Application willTerminate");
    AppStateObserver::shared()->appWillTerminate();
    // The process ends without unwinding after this (the application loop never returns): what the
    // log writer holds goes to its outputs now.
    LogFramework::shared().flush();
}

void QZAppDelegate::addSceneSnapshot() {
    if (!window_) return;
    // What the window shows now, as a still picture over it: the app switcher sees no live content.
    window_->layoutAndDisplay();
    auto snapshot =
        std::make_shared<platform::ui::UIImageView>(platform::ui::UIImage(window_->surface().render()));
    snapshot->setFrame(window_->bounds());
    snapshot->autoresizingMask =
        platform::ui::UIViewAutoresizing::flexibleWidth | platform::ui::UIViewAutoresizing::flexibleHeight;
    snapshot->isUserInteractionEnabled = false;
    removeSceneSnapshot();
    window_->addSubview(snapshot);
    sceneSnapshot_ = std::move(snapshot);
}

void QZAppDelegate::removeSceneSnapshot() {
    if (!sceneSnapshot_) return;
    sceneSnapshot_->removeFromSuperview();
    sceneSnapshot_.reset();
}

namespace {
// The link without its one-time sign-in token: attribution learns where the user came from, never a
// credential (its providers log and send what they get).
std::string withoutOnetimeToken(const platform::URL& url) {
    platform::URLComponents components(url);
    auto items = components.queryItems();
    if (!items) return url.absoluteString();
    std::erase_if(*items, [](const platform::URLQueryItem& item) { return item.name == "single_use_token"; });
    components.setQueryItems(items->empty() ? std::nullopt : std::optional(*items));
    const auto stripped = components.url();
    return stripped ? stripped->absoluteString() : loggableURL(url.absoluteString());
}
}  // namespace

bool QZAppDelegate::applicationOpenURL(UIApplication&, const platform::URL& url,
                                       const platform::ui::UIApplicationOpenURLOptions& options) {
    // The link may carry a one-time sign-in token: the log keeps no query value.
    LogTrace("Application openURLWithOptions " + loggableURL(url.absoluteString()));
    // The external sign-in's redirect belongs to it alone.
    if (platform::services::ExternalSignInProvider::google().handle(url)) return true;
    AttributionService::shared()->open(withoutOnetimeToken(url),
                                       {{"sourceApplication", options.sourceApplication}});
    AppURLHandler::shared()->handle(url);
    return true;
}

bool QZAppDelegate::applicationContinueUserActivity(
    UIApplication&, const platform::ui::NSUserActivity& activity,
    std::function<void(std::vector<std::shared_ptr<platform::ui::UIResponder>>)>) {
    if (activity.activityType == platform::ui::NSUserActivityTypeBrowsingWeb && activity.webpageURL)
        AttributionService::shared()->open(activity.webpageURL->absoluteString(), {});
    return false;
}

void QZAppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(UIApplication&,
                                                                                const platform::Data& token) {
    if (auto service = APNService::shared()) service->processDeviceToken(token);
}

void QZAppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(
    UIApplication&, const platform::ErrorObject& error) {
    if (auto service = APNService::shared()) service->processRegistrationError(error.localizedDescription());
}

}  // namespace mirevan
