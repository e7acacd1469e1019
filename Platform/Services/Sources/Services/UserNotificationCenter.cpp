#include <Services/UserNotificationCenter.h>

#include <Core/FileManager.h>
#include <Core/JSONText.h>
#include <Core/NotificationCenter.h>
#include <Runtime/Clock.h>
#include <Runtime/Diagnostics.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <mutex>

namespace platform::services {

namespace {

// The names the application loop posts its state changes under.
constexpr const char* kDidBecomeActive = "UIApplicationDidBecomeActiveNotification";
constexpr const char* kWillResignActive = "UIApplicationWillResignActiveNotification";
constexpr const char* kDidEnterBackground = "UIApplicationDidEnterBackgroundNotification";

// The person's decision, as kept in the sandbox.
struct Decision {
    AuthorizationStatus status = AuthorizationStatus::notDetermined;
    std::uint32_t enabled = 0;  // AuthorizationOptions left on
};

std::filesystem::path decisionFile() {
    return FileManager::defaultManager().path(SearchPathDirectory::library) / "Preferences" /
           "UserNotifications.json";
}

Decision readDecision() {
    const auto path = decisionFile();
    const auto data = FileManager::defaultManager().contentsIfReadable(path);
    if (!data) return {};
    try {
        const JSONValue kept = parseJSON(data->view());
        const int status = kept.at("status").get<int>();
        const int enabled = kept.at("enabled").get<int>();
        if (status < 0 || status > 4 || enabled < 0 || enabled > 7) throw std::out_of_range("value");
        return {static_cast<AuthorizationStatus>(status), static_cast<std::uint32_t>(enabled)};
    } catch (const std::exception& error) {
        // Asking again is better than acting on a decision nobody can read.
        reportDiagnostic(DiagnosticLevel::warning, "Notification authorization unreadable in " +
                                                       path.string() +
                                                       ", taken as undecided: " + error.what());
        return {};
    }
}

void writeDecision(const Decision& decision) {
    const JSONValue kept = {{"status", static_cast<int>(decision.status)},
                            {"enabled", static_cast<int>(decision.enabled)}};
    const auto path = decisionFile();
    FileManager::defaultManager().createDirectory(path.parent_path());
    FileManager::defaultManager().write(Data(serializeJSON(kept)), path);
}

NotificationSettings settingsFor(const Decision& decision) {
    NotificationSettings settings;
    settings.authorizationStatus = decision.status;
    const auto setting = [&](std::uint32_t option) {
        return decision.enabled & option ? NotificationSetting::enabled : NotificationSetting::disabled;
    };
    settings.badgeSetting = setting(AuthorizationOptions::badge);
    settings.soundSetting = setting(AuthorizationOptions::sound);
    settings.alertSetting = setting(AuthorizationOptions::alert);
    return settings;
}

bool allowsBanners(const Decision& decision) {
    const bool allowed = decision.status == AuthorizationStatus::authorized ||
                         decision.status == AuthorizationStatus::provisional ||
                         decision.status == AuthorizationStatus::ephemeral;
    return allowed && (decision.enabled & AuthorizationOptions::alert);
}

std::string stringAt(const JSONValue& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

NotificationContent contentFrom(const JSONValue& userInfo, std::string text) {
    NotificationContent content;
    content.userInfo = std::move(text);
    const auto aps = userInfo.find("aps");
    if (aps == userInfo.end() || !aps->is_object()) return content;
    if (const auto alert = aps->find("alert"); alert != aps->end()) {
        if (alert->is_string()) {
            content.body = alert->get<std::string>();
        } else if (alert->is_object()) {
            content.title = stringAt(*alert, "title");
            content.body = stringAt(*alert, "body");
        }
    }
    if (const auto badge = aps->find("badge"); badge != aps->end() && badge->is_number_integer()) {
        const auto value = badge->get<std::int64_t>();
        if (value >= 0 && value <= 1'000'000) content.badge = static_cast<int>(value);
    }
    content.sound = stringAt(*aps, "sound");
    content.categoryIdentifier = stringAt(*aps, "category");
    return content;
}

// Takes a banner away on the main queue, after whatever runs now: often the banner's own click.
void withdrawLater(const std::shared_ptr<NotificationBannerPresenting>& presenter, std::string identifier) {
    DispatchQueue::main()->async(std::weak_ptr(presenter),
                                 [identifier = std::move(identifier)](NotificationBannerPresenting& shownBy) {
                                     shownBy.withdraw(identifier);
                                 });
}

}  // namespace

struct UserNotificationCenter::State : std::enable_shared_from_this<UserNotificationCenter::State> {
    mutable std::mutex mutex;
    std::weak_ptr<UserNotificationCenterDelegate> delegate;
    std::vector<NotificationCategory> categories;
    std::vector<UserNotification> delivered;
    std::weak_ptr<NotificationBannerPresenting> presenter;
    bool active = false;
    bool answerGranted = true;
    std::optional<ErrorObject> answerError;
    int requests = 0;
    std::uint64_t nextIdentifier = 1;
    std::vector<NotificationObservation> observations;

    std::uint32_t categoryOptions(const std::string& identifier) const {
        const auto found =
            std::find_if(categories.begin(), categories.end(),
                         [&](const NotificationCategory& c) { return c.identifier == identifier; });
        return found == categories.end() ? NotificationCategoryOptions::none : found->options;
    }

    // Main queue: a banner for `notification`, answered through the center.
    void showBanner(const UserNotification& notification) {
        std::shared_ptr<NotificationBannerPresenting> shownBy;
        {
            std::lock_guard lock(mutex);
            delivered.push_back(notification);
            shownBy = presenter.lock();
        }
        if (!shownBy) return;
        const std::string identifier = notification.request.identifier;
        shownBy->present(
            notification, [identifier] { UserNotificationCenter::current().openNotification(identifier); },
            [identifier] { UserNotificationCenter::current().dismissNotification(identifier); });
    }

    // Takes a delivered notification out, answering the person's `action` on it.
    void answer(const std::string& identifier, std::string_view action) {
        std::optional<UserNotification> answered;
        std::shared_ptr<NotificationBannerPresenting> shownBy;
        bool tellsDelegate = false;
        {
            std::lock_guard lock(mutex);
            const auto found =
                std::find_if(delivered.begin(), delivered.end(),
                             [&](const UserNotification& n) { return n.request.identifier == identifier; });
            if (found == delivered.end()) return;
            answered = std::move(*found);
            delivered.erase(found);
            shownBy = presenter.lock();
            tellsDelegate = action == kNotificationDefaultActionIdentifier ||
                            (categoryOptions(answered->request.content.categoryIdentifier) &
                             NotificationCategoryOptions::customDismissAction);
        }
        if (shownBy) withdrawLater(shownBy, identifier);
        if (!tellsDelegate) return;
        NotificationResponse response{std::move(*answered), std::string(action)};
        DispatchQueue::main()->async(weak_from_this(), [response = std::move(response)](State& state) {
            std::shared_ptr<UserNotificationCenterDelegate> receiver;
            {
                std::lock_guard lock(state.mutex);
                receiver = state.delegate.lock();
            }
            if (receiver) receiver->didReceive(UserNotificationCenter::current(), response, [] {});
        });
    }
};

UserNotificationCenter& UserNotificationCenter::current() {
    static UserNotificationCenter center;
    return center;
}

UserNotificationCenter::UserNotificationCenter() : state_(std::make_shared<State>()) {
    auto& notifications = NotificationCenter::defaultCenter();
    const auto follow = [weak = std::weak_ptr<State>(state_)](bool active) {
        return platform::guard(weak, [active](State& state, const Notification&) {
            std::lock_guard lock(state.mutex);
            state.active = active;
        });
    };
    state_->observations.push_back(notifications.addObserver(kDidBecomeActive, nullptr, follow(true)));
    state_->observations.push_back(notifications.addObserver(kWillResignActive, nullptr, follow(false)));
    state_->observations.push_back(notifications.addObserver(kDidEnterBackground, nullptr, follow(false)));
}

void UserNotificationCenter::setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate) {
    std::lock_guard lock(state_->mutex);
    state_->delegate = std::move(delegate);
}

std::shared_ptr<UserNotificationCenterDelegate> UserNotificationCenter::delegate() const {
    std::lock_guard lock(state_->mutex);
    return state_->delegate.lock();
}

void UserNotificationCenter::setNotificationCategories(std::vector<NotificationCategory> categories) {
    std::lock_guard lock(state_->mutex);
    state_->categories = std::move(categories);
}

std::vector<NotificationCategory> UserNotificationCenter::notificationCategories() const {
    std::lock_guard lock(state_->mutex);
    return state_->categories;
}

void UserNotificationCenter::requestAuthorization(std::uint32_t options, AuthorizationCompletion completion) {
    bool granted = false;
    std::optional<ErrorObject> error;
    {
        std::lock_guard lock(state_->mutex);
        ++state_->requests;
        Decision decision = readDecision();
        if (decision.status == AuthorizationStatus::notDetermined) {
            granted = state_->answerGranted;
            error = state_->answerError;
            // An answer that came with an error leaves the person undecided.
            if (!error) {
                decision = {granted ? AuthorizationStatus::authorized : AuthorizationStatus::denied,
                            granted ? (options & 7u) : 0u};
                try {
                    writeDecision(decision);
                } catch (const ErrorObject& failure) {
                    error = failure;
                }
            }
        } else {
            granted = decision.status == AuthorizationStatus::authorized;
        }
    }
    if (!completion) return;
    DispatchQueue::global()->async(
        [completion = std::move(completion), granted, error] { completion(granted, error); });
}

void UserNotificationCenter::getNotificationSettings(std::function<void(NotificationSettings)> completion) {
    if (!completion) return;
    DispatchQueue::global()->async(
        [completion = std::move(completion), settings = notificationSettings()] { completion(settings); });
}

NotificationSettings UserNotificationCenter::notificationSettings() const {
    std::lock_guard lock(state_->mutex);
    return settingsFor(readDecision());
}

void UserNotificationCenter::deliverRemoteNotification(const std::string& userInfo) {
    JSONValue parsed;
    try {
        parsed = parseJSON(userInfo);
    } catch (const std::exception& error) {
        reportDiagnostic(DiagnosticLevel::warning,
                         std::string("Remote notification dropped: ") + error.what());
        return;
    }
    if (!parsed.is_object()) {
        reportDiagnostic(DiagnosticLevel::warning,
                         "Remote notification dropped: its payload is not an object");
        return;
    }
    UserNotification notification;
    notification.date = Clock::shared()->now();
    notification.request.content = contentFrom(parsed, userInfo);
    {
        std::lock_guard lock(state_->mutex);
        // Decided as it arrives: what the person allowed at that moment.
        if (!allowsBanners(readDecision())) return;
        notification.request.identifier = "notification-" + std::to_string(state_->nextIdentifier++);
    }
    DispatchQueue::main()->async(
        state_->weak_from_this(), [notification = std::move(notification)](State& state) {
            std::shared_ptr<UserNotificationCenterDelegate> receiver;
            bool active = false;
            bool banners = false;
            {
                std::lock_guard lock(state.mutex);
                receiver = state.delegate.lock();
                active = state.active;
                banners = allowsBanners(readDecision());
            }
            if (!banners) return;
            if (!active) return state.showBanner(notification);
            if (!receiver) return;
            std::weak_ptr<State> weak = state.weak_from_this();
            receiver->willPresent(
                UserNotificationCenter::current(), notification, [weak, notification](std::uint32_t options) {
                    if (options &
                        (NotificationPresentationOptions::banner | NotificationPresentationOptions::list))
                        DispatchQueue::main()->async(
                            weak, [notification](State& state) { state.showBanner(notification); });
                });
        });
}

std::vector<UserNotification> UserNotificationCenter::deliveredNotifications() const {
    std::lock_guard lock(state_->mutex);
    return state_->delivered;
}

void UserNotificationCenter::removeDeliveredNotifications(const std::vector<std::string>& identifiers) {
    std::shared_ptr<NotificationBannerPresenting> shownBy;
    std::vector<std::string> removed;
    {
        std::lock_guard lock(state_->mutex);
        shownBy = state_->presenter.lock();
        std::erase_if(state_->delivered, [&](const UserNotification& n) {
            const bool listed =
                std::find(identifiers.begin(), identifiers.end(), n.request.identifier) != identifiers.end();
            if (listed) removed.push_back(n.request.identifier);
            return listed;
        });
    }
    if (shownBy)
        for (const auto& identifier : removed) withdrawLater(shownBy, identifier);
}

void UserNotificationCenter::removeAllDeliveredNotifications() {
    std::vector<std::string> identifiers;
    for (const auto& notification : deliveredNotifications())
        identifiers.push_back(notification.request.identifier);
    removeDeliveredNotifications(identifiers);
}

void UserNotificationCenter::openNotification(const std::string& identifier) {
    state_->answer(identifier, kNotificationDefaultActionIdentifier);
}

void UserNotificationCenter::dismissNotification(const std::string& identifier) {
    state_->answer(identifier, kNotificationDismissActionIdentifier);
}

void UserNotificationCenter::setBannerPresenter(std::shared_ptr<NotificationBannerPresenting> presenter) {
    std::lock_guard lock(state_->mutex);
    state_->presenter = std::move(presenter);
}

bool UserNotificationCenter::isApplicationActive() const {
    std::lock_guard lock(state_->mutex);
    return state_->active;
}

void UserNotificationCenter::setApplicationActive(bool active) {
    std::lock_guard lock(state_->mutex);
    state_->active = active;
}

void UserNotificationCenter::setAnswer(bool granted, std::optional<ErrorObject> error) {
    std::lock_guard lock(state_->mutex);
    state_->answerGranted = granted;
    state_->answerError = std::move(error);
}

void UserNotificationCenter::setAuthorization(AuthorizationStatus status, std::uint32_t enabledOptions) {
    std::lock_guard lock(state_->mutex);
    writeDecision({status, status == AuthorizationStatus::notDetermined ? 0u : (enabledOptions & 7u)});
}

int UserNotificationCenter::authorizationRequestCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

void UserNotificationCenter::reset() {
    std::lock_guard lock(state_->mutex);
    state_->delegate.reset();
    state_->categories.clear();
    state_->delivered.clear();
    state_->presenter.reset();
    state_->active = false;
    state_->answerGranted = true;
    state_->answerError.reset();
    state_->requests = 0;
}

}  // namespace platform::services
