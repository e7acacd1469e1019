#pragma once

#include <BackendTesting/BackendFixture.h>

#include <Backend/ChatBackend.h>
#include <Mirevan/DependencyGraph/AppComponent.h>
#include <Mirevan/DependencyGraph/AppCoordinatorComponent.h>
#include <Mirevan/DependencyGraph/SessionComponent.h>
#include <Mirevan/DependencyGraph/SessionCoordinatorComponent.h>
#include <Mirevan/GeneralEntities/Routing/QZRouter.h>
#include <Mirevan/GeneralEntities/Session/SessionCoordinator.h>
#include <Mirevan/Services/APNs/APNService.h>
#include <Mirevan/Services/AppEvents/AppEventsService.h>
#include <Mirevan/Services/DatabaseStorage/DatabaseStorage.h>
#include <Mirevan/Services/FirstMeet/FirstMeetMaintenanceService.h>
#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Services/Session/ServerHostProvider.h>
#include <Mirevan/Services/UserOperations/QZUserOperationsService.h>
#include <Mirevan/Services/Users/UsersInteractor.h>
#include <Mirevan/Tests/MessageRoadServices.h>
#include <Mirevan/Utilities/QZAppInitialSetupAware.h>

#include <Analytics/Analytics.h>
#include <Analytics/AnalyticsOutput.h>
#include <Core/Bundle.h>
#include <Core/UserDefaults.h>
#include <KeyValueStorage/DevConfiguration.h>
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
// services bound in an object injector, the session service telling user operations and first-meet,
// the push service, the app events, the root components over that injector, and one signed-up user.
// Sessions are opened as the root coordinator opens them: the app coordinator's component builds the
// session's coordinator, its start step is awaited, and its view is hosted.
class SessionLaunchFixture : public BackendFixture, protected MessageRoadServices {
protected:
    // One session as the root coordinator holds it. The root coordinator never lets a running
    // session go: one the test lets go ends first, as a logout ends it. Its injectors then let go of
    // the shared router and push service, which would otherwise keep every service of the session
    // alive into the next test, acting on that test's database. Ended when let go, not at the
    // fixture's end: a test may check that an ended session's components are freed.
    struct OpenSession {
        ~OpenSession() {
            if (coordinator) coordinator->finish();
        }
        std::shared_ptr<mirevan::SessionCoordinator> coordinator;
        std::shared_ptr<mirevan::SessionCoordinatorComponent> component;
        std::shared_ptr<mirevan::SessionComponent> sessionComponent;
        std::unique_ptr<platform::ui::ViewHost> host;
        std::unique_ptr<platform::ui::TestDriver> driver;
        int finishes = 0;
    };

    SessionLaunchFixture()
        // The addresses are taken by value: the app's clients may outlive this fixture (a reconnect
        // already scheduled), and must not reach into its server then.
        : MessageRoadServices({[url = server.webSocketURL()] { return platform::URL::parse(url); },
                               [url = server.apiURL()] { return *platform::URL::parse(url); },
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
        // A test installation whose custom host is the local backend, as a developer points the app at it.
        previousReceipt = platform::Bundle::main().infoValue(mirevan::ServerHostProvider::receiptNameInfoKey);
        platform::Bundle::main().setInfoValue(mirevan::ServerHostProvider::receiptNameInfoKey,
                                              std::optional<std::string>("sandboxReceipt"));
        mirevan::ServerHostProvider::shared()->setCustomHost("127.0.0.1:" + std::to_string(server.port()));
        bindServices();
        appComponent = std::make_shared<mirevan::AppComponent>(injector);
        appCoordinatorComponent = std::make_shared<mirevan::AppCoordinatorComponent>(appComponent);
    }

    ~SessionLaunchFixture() override {
        // The process-wide feature availability keeps the last session's flags (and its API client)
        // until the next login; the next test is another process's worth of state.
        mirevan::FeatureAvailabilityService::shared()->featureFlagsService = nullptr;
        platform::RunLoop::main()->runUntilIdle();
        mirevan::ServerHostProvider::shared()->setCustomHost(std::nullopt);
        platform::Bundle::main().setInfoValue(mirevan::ServerHostProvider::receiptNameInfoKey,
                                              previousReceipt);
        platform::services::UserNotificationCenter::current().reset();
        mirevan::Analytics::reset();
        // Signed out first: while a user is signed in, the connection state machine reconnects a
        // closed socket at once, and the new session would start loads that outlive the test.
        identity->deleteUser();
        socketClient->dropQueuedSends();
        socketClient->disconnect();
        // Let the close be heard, so requests still waiting for an answer end now (and with them
        // the loads that share them) instead of outliving the test.
        platform::RunLoop::main()->runUntil(
            [this] { return socketClient->state() == mirevan::QZSocketClientState::disconnected; }, 5.0);
    }

    void signIn(const mirevan::backend::ChatAccount& who) { signInAs(who.userId, who.authToken); }

    // Builds the session for `who` as the root coordinator does, awaits its start and shows it.
    std::unique_ptr<OpenSession> openSession(
        const mirevan::backend::ChatAccount& who,
        mirevan::UserAuthInfo::Source source = mirevan::UserAuthInfo::Source::stored) {
        auto opened = std::make_unique<OpenSession>();
        auto* open = opened.get();
        open->coordinator = std::dynamic_pointer_cast<mirevan::SessionCoordinator>(
            appCoordinatorComponent->makeSessionCoordinator({who.userId, source}));
        open->component = std::dynamic_pointer_cast<mirevan::SessionCoordinatorComponent>(
            open->coordinator->elementsFactory());
        open->sessionComponent = open->component->sessionComponent();
        auto started = run(open->coordinator->onStart());
        EXPECT_TRUE(started.isDone());
        open->coordinator->setOutput({[open] { ++open->finishes; }});
        open->host = std::make_unique<platform::ui::ViewHost>(window, open->coordinator->view());
        open->driver = std::make_unique<platform::ui::TestDriver>(*open->host);
        open->driver->settle();
        return opened;
    }

    // The fixture's services are the injector's singletons, as the object module makes them in the app.
    template <class T>
    void bind(std::shared_ptr<T> instance) {
        injector->bindSingleton(std::type_index(typeid(T)),
                                [instance] { return std::shared_ptr<void>(instance); });
    }
    void bindServices() {
        bind(identity);
        bind(session);
        bind(settings);
        bind(httpClient);
        bind(socketClient);
        bind(appEvents);
        bind(persistence);
        bind(storage);
        bind(syncService);
        bind(postman);
        bind(botOperations);
        bind(userOperations);
        bind(firstMeet);
        bind(mirevan::QZRouter::shared());
        bind(databaseStorage);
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
    std::shared_ptr<mirevan::QZObjectInjector> injector = std::make_shared<mirevan::QZObjectInjector>();
    std::shared_ptr<mirevan::AppComponent> appComponent;
    std::shared_ptr<mirevan::AppCoordinatorComponent> appCoordinatorComponent;
    std::optional<std::string> previousReceipt;
    platform::ui::Window window{platform::ui::Window::Configuration{{390, 844}, 1, {}}};
};
