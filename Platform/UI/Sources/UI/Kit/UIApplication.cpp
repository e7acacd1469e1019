#include <UI/Kit/UIApplication.h>

#include <UI/Kit/UIWindow.h>

#include <Core/NotificationCenter.h>
#include <Runtime/Diagnostics.h>
#include <Runtime/Error.h>

#include <algorithm>

namespace platform::ui {

UIApplication& UIApplication::shared() {
    static UIApplication application;
    return application;
}

void UIApplication::post(const char* name) {
    NotificationCenter::defaultCenter().post(name, this);
}

bool UIApplication::finishLaunching(const UIApplicationLaunchOptions& options) {
    if (launched_ || terminated_) return false;
    launched_ = true;
    bool result = delegate_ ? delegate_->applicationDidFinishLaunchingWithOptions(*this, options) : true;
    post(UIApplicationDidFinishLaunchingNotification);
    return result;
}

void UIApplication::setState(UIApplicationState state) {
    state_ = state;
}

void UIApplication::becomeActive() {
    if (terminated_ || state_ == UIApplicationState::active) return;
    if (state_ == UIApplicationState::background) enterForeground();
    setState(UIApplicationState::active);
    if (delegate_) delegate_->applicationDidBecomeActive(*this);
    post(UIApplicationDidBecomeActiveNotification);
}

void UIApplication::resignActive() {
    if (terminated_ || state_ != UIApplicationState::active) return;
    setState(UIApplicationState::inactive);
    if (delegate_) delegate_->applicationWillResignActive(*this);
    post(UIApplicationWillResignActiveNotification);
}

void UIApplication::enterBackground() {
    if (terminated_ || state_ == UIApplicationState::background) return;
    resignActive();
    setState(UIApplicationState::background);
    enteredBackground_ = Clock::shared()->uptime();
    for (auto& [id, task] : tasks_) startExpiry(id);
    if (delegate_) delegate_->applicationDidEnterBackground(*this);
    post(UIApplicationDidEnterBackgroundNotification);
}

void UIApplication::enterForeground() {
    if (terminated_ || state_ != UIApplicationState::background) return;
    for (auto& [id, task] : tasks_) task.expiry.reset();
    setState(UIApplicationState::inactive);
    if (delegate_) delegate_->applicationWillEnterForeground(*this);
    post(UIApplicationWillEnterForegroundNotification);
}

void UIApplication::receiveMemoryWarning() {
    if (terminated_) return;
    if (delegate_) delegate_->applicationDidReceiveMemoryWarning(*this);
    post(UIApplicationDidReceiveMemoryWarningNotification);
}

void UIApplication::terminate() {
    if (terminated_) return;
    terminated_ = true;
    if (delegate_) delegate_->applicationWillTerminate(*this);
    post(UIApplicationWillTerminateNotification);
}

bool UIApplication::openURL(const URL& url, const UIApplicationOpenURLOptions& options) {
    if (terminated_ || !delegate_) return false;
    return delegate_->applicationOpenURL(*this, url, options);
}

void UIApplication::setApplicationIconBadgeNumber(int number) {
    number = std::max(number, 0);
    if (number == badge_) return;
    badge_ = number;
    if (onBadgeChange) onBadgeChange(badge_);
}

UIBackgroundTaskIdentifier UIApplication::beginBackgroundTask(std::string name,
                                                              std::function<void()> expirationHandler) {
    if (terminated_) return UIBackgroundTaskInvalid;
    auto id = ++lastTask_;
    tasks_[id] = BackgroundTask{std::move(name), std::move(expirationHandler), nullptr};
    if (state_ == UIApplicationState::background) startExpiry(id);
    return id;
}

void UIApplication::startExpiry(UIBackgroundTaskIdentifier id) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) return;
    // A task begun in the background gets the whole allowance from its start.
    double now = Clock::shared()->uptime();
    double deadline = std::max(enteredBackground_, now) + kBackgroundTaskAllowance;
    it->second.expiry = std::make_unique<MainTimer>();
    it->second.expiry->start(deadline - now, [this, id] { expire(id); });
}

void UIApplication::expire(UIBackgroundTaskIdentifier id) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) return;
    auto handler = std::move(it->second.expirationHandler);
    auto name = it->second.name;
    if (handler) handler();
    // A task its handler did not end is ended here: its time is up either way.
    if (tasks_.count(id)) {
        reportDiagnostic(DiagnosticLevel::warning,
                         "Background task \"" + name + "\" was not ended by its expiration handler");
        tasks_.erase(id);
    }
}

void UIApplication::endBackgroundTask(UIBackgroundTaskIdentifier id) {
    // The timer goes with the task: its work is dropped even if the clock has fired it already.
    tasks_.erase(id);
}

double UIApplication::backgroundTimeRemaining() const {
    if (state_ != UIApplicationState::background) return kBackgroundTaskAllowance;
    double spent = Clock::shared()->uptime() - enteredBackground_;
    return std::max(0.0, kBackgroundTaskAllowance - spent);
}

void UIApplication::registerForRemoteNotifications() {
    registeredForRemoteNotifications_ = true;
    if (remoteNotificationRegistrar) remoteNotificationRegistrar(*this);
}

void UIApplication::open(const URL& url, std::function<void(bool)> completion) {
    openedURLs_.push_back(url);
    reportDiagnostic(DiagnosticLevel::info, "Opening " + url.absoluteString());
    if (completion) completion(true);
}

std::vector<UIWindow*> UIApplication::windows() const {
    return UIWindow::allWindows();
}

UIWindow* UIApplication::keyWindow() const {
    return UIWindow::keyWindow();
}

void UIApplication::reset() {
    delegate_.reset();
    state_ = UIApplicationState::inactive;
    launched_ = terminated_ = false;
    badge_ = 0;
    onBadgeChange = {};
    tasks_.clear();
    enteredBackground_ = 0;
    registeredForRemoteNotifications_ = false;
    remoteNotificationRegistrar = {};
    openedURLs_.clear();
}

SceneConnection UIApplication::connect(std::shared_ptr<UIScene> scene) {
    if (!scene) throw Error("A scene to connect is required");
    if (std::find(scenes_.begin(), scenes_.end(), scene) != scenes_.end())
        throw Error("The scene is already connected");
    scenes_.push_back(scene);
    return SceneConnection(scene.get());
}

void UIApplication::disconnect(const UIScene* scene) {
    std::erase_if(scenes_, [scene](const auto& s) { return s.get() == scene; });
}

SceneConnection& SceneConnection::operator=(SceneConnection&& other) noexcept {
    if (this != &other) {
        disconnect();
        scene_ = std::exchange(other.scene_, nullptr);
    }
    return *this;
}

void SceneConnection::disconnect() {
    if (scene_) UIApplication::shared().disconnect(std::exchange(scene_, nullptr));
}

}  // namespace platform::ui
