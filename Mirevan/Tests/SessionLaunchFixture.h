#pragma once

#include <BackendTesting/BackendFixture.h>

#include <Backend/ChatBackend.h>
#include <Mirevan/GeneralEntities/Session/SessionCoordinatorComponent.h>
#include <Mirevan/Services/APNs/APNService.h>
#include <Mirevan/Services/AppEvents/AppEventsService.h>
#include <Mirevan/Services/DatabaseStorage/DatabaseStorage.h>
#include <Mirevan/Services/FirstMeet/FirstMeetMaintenanceService.h>
#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Services/UserOperations/QZUserOperationsService.h>
#include <Mirevan/Services/Users/UsersInteractor.h>
#include <Mirevan/Tests/MessageRoadServices.h>
#include <Mirevan/Utilities/QZAppInitialSetupAware.h>

#include <Analytics/Analytics.h>
#include <Analytics/AnalyticsOutput.h>
#include <Core/UserDefaults.h>
#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <Services/UserNotificationCenter.h>
#include <UI/TestDriver.h>
#include <UI/ViewHost.h>
#include <UI/Window.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The application delegate's queue of work that waits for the initial setup.
class InitialSetupQueue final : public mirevan::QZAppInitialSetupAware {
public:
    void executeAfterInitialSetup(std::function<void()> block) override {
        if (passed_)
            block();
        else
            waiting_.push_back(std::move(block));
    }
    void pass() {
        passed_ = true;
        for (auto& block : std::exchange(waiting_, {})) block();
    }

private:
    bool passed_ = false;
    std::vector<std::function<void()>> waiting_;
};

// A session daemon that counts its starts.
struct CountingDaemon final : mirevan::SessionDaemon {
    explicit CountingDaemon(int* starts) : starts(starts) {}
    platform::Task<void> start() override {
        ++*starts;
        co_return;
    }
    int* starts;
};

// Events may be tracked on any thread.
struct AnalyticsRecorder final : mirevan::AnalyticsOutput {
    void track(const mirevan::AnalyticsEvent& event) override {
        std::lock_guard lock(mutex);
        events.push_back(event);
    }
    void setUserProperties(const std::map<std::string, std::optional<std::string>>&) override {}
    void identify(const std::optional<std::string>&) override {}
    int count(const std::string& name) const {
        std::lock_guard lock(mutex);
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const auto& event) { return event.name == name; }));
    }
    mutable std::mutex mutex;
    std::vector<mirevan::AnalyticsEvent> events;
};

// The app's session side over the local backend, wired as the app wires it: the message road's
// services, the session service telling user operations and first-meet, the push service, the app
// events and one signed-up user. Sessions are opened as the root coordinator opens them: the
// component builds the coordinator, its start step is awaited, and its view is hosted.
class SessionLaunchFixture : public BackendFixture, protected MessageRoadServices {
protected:
    // One session as the root coordinator holds it.
    struct OpenSession {
        std::shared_ptr<mirevan::SessionCoordinatorComponent> component;
        std::shared_ptr<mirevan::SessionCoordinator> coordinator;
        std::unique_ptr<platform::ui::ViewHost> host;
        std::unique_ptr<platform::ui::TestDriver> driver;
        int finishes = 0;
        int daemonStarts = 0;
    };

    SessionLaunchFixture()
        : MessageRoadServices({[this] { return platform::URL::parse(server.webSocketURL()); },
                               [this] { return *platform::URL::parse(server.apiURL()); },
                               [this](mirevan::QZSessionService::Dependencies& dependencies) {
                                   dependencies.reloadUserProfile = [this] {
                                       return userOperations->reloadUserProfile().map(
                                           [](const auto&) { return platform::Void{}; });
                                   };
                                   dependencies.sessionDidInitialize = [this] {
                                       firstMeet->processSessionDidInitialize();
                                   };
                               }}),
          chat(server, TestServiceKeys::backendOptions()) {
        mirevan::PersonalDefaultsStorage::reset();
        mirevan::Analytics::reset();
        mirevan::Analytics::addOutput(analytics);
        account = chat.addUser("Alex");
        userOperations = std::make_shared<mirevan::QZUserOperationsService>(httpClient, storage, persistence,
                                                                            session, identity);
        firstMeet = std::make_shared<mirevan::FirstMeetMaintenanceService>(socketClient, storage);
        appEvents = std::make_shared<mirevan::AppEventsService>(socketClient);
        platform::services::UserNotificationCenter::current().reset();
        // As the application delegate builds it: the notification center's delegate for the run.
        apnService = mirevan::APNService::buildSharedInstance(initialSetup);
        usersInteractor = std::make_shared<mirevan::UsersInteractor>(identity, session);
        databaseStorage = std::make_shared<mirevan::Database::Storage>();
    }

    ~SessionLaunchFixture() override {
        platform::services::UserNotificationCenter::current().reset();
        mirevan::Analytics::reset();
        socketClient->dropQueuedSends();
        socketClient->disconnect();
    }

    void signIn(const mirevan::backend::ChatAccount& who) { signInAs(who.userId, who.authToken); }

    // Every feature available, both settings on: each of the six daemons is built.
    std::shared_ptr<mirevan::FeatureAvailabilityService> everyFeature() {
        using mirevan::AppFeature;
        std::map<AppFeature, mirevan::FeatureAvailabilityService::Rule> rules{
            {AppFeature::advancedAI, {}},
            {AppFeature::memory, {}},
            {AppFeature::quests, {}},
            {AppFeature::diaryRedesign, {}}};
        return std::make_shared<mirevan::FeatureAvailabilityService>(
            nullptr,
            std::make_shared<mirevan::LanguageService>(platform::UserDefaults::suite("SessionLaunchTests")),
            rules);
    }

    // Builds the session for `who` as the root coordinator does and shows it; `configure` changes
    // what the component is given.
    using Configure = std::function<void(mirevan::SessionCoordinatorComponent::Dependencies&)>;
    std::unique_ptr<OpenSession> openSession(
        const mirevan::backend::ChatAccount& who, Configure configure = {},
        mirevan::UserAuthInfo::Source source = mirevan::UserAuthInfo::Source::stored) {
        auto opened = std::make_unique<OpenSession>();
        auto* open = opened.get();
        mirevan::SessionCoordinatorComponent::Dependencies deps;
        deps.userInfo = {who.userId, source};
        deps.sessionService = session;
        deps.socketClient = socketClient;
        deps.identityService = identity;
        deps.usersInteractor = usersInteractor;
        deps.databaseStorage = databaseStorage;
        deps.apnService = apnService;
        deps.featureAvailabilityService = everyFeature();
        deps.settingsService = settings;
        auto daemon = [open] { return std::make_shared<CountingDaemon>(&open->daemonStarts); };
        deps.daemonFactories = {daemon, {}, {}, {}, {}, {}};
        if (configure) configure(deps);
        open->component = std::make_shared<mirevan::SessionCoordinatorComponent>(std::move(deps));
        open->coordinator = open->component->makeSessionCoordinator();
        auto started = run(open->coordinator->onStart());
        EXPECT_TRUE(started.isDone());
        open->coordinator->setOutput({[open] { ++open->finishes; }});
        open->host = std::make_unique<platform::ui::ViewHost>(window, open->coordinator->view());
        open->driver = std::make_unique<platform::ui::TestDriver>(*open->host);
        open->driver->settle();
        return opened;
    }

    bool waitForScreen(OpenSession& open, std::string_view accessibilityIdentifier) {
        return waitFor([&] {
            open.driver->settle();
            return open.driver->exists(accessibilityIdentifier);
        });
    }

    // The events the app sent over the socket, by name, in order.
    std::vector<nlohmann::json> sentEvents(const std::string& name) const {
        std::vector<nlohmann::json> events;
        for (const auto& message : server.receivedWebSocketMessages()) {
            auto frame = nlohmann::json::parse(message.payload, nullptr, false);
            if (frame.is_object() && frame.value("event_name", "") == name) events.push_back(frame);
        }
        return events;
    }
    std::vector<std::string> sentEventNames() const {
        std::vector<std::string> names;
        for (const auto& message : server.receivedWebSocketMessages()) {
            auto frame = nlohmann::json::parse(message.payload, nullptr, false);
            if (frame.is_object()) names.push_back(frame.value("event_name", ""));
        }
        return names;
    }

    mirevan::backend::ChatBackend chat;
    mirevan::backend::ChatAccount account;
    std::shared_ptr<AnalyticsRecorder> analytics = std::make_shared<AnalyticsRecorder>();
    std::shared_ptr<InitialSetupQueue> initialSetup = std::make_shared<InitialSetupQueue>();
    std::shared_ptr<mirevan::QZUserOperationsService> userOperations;
    std::shared_ptr<mirevan::FirstMeetMaintenanceService> firstMeet;
    std::shared_ptr<mirevan::AppEventsService> appEvents;
    std::shared_ptr<mirevan::APNService> apnService;
    std::shared_ptr<mirevan::UsersInteractor> usersInteractor;
    std::shared_ptr<mirevan::Database::Storage> databaseStorage;
    platform::ui::Window window{platform::ui::Window::Configuration{{390, 844}, 1, {}}};
};
