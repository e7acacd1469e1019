#include <Mirevan/DependencyGraph/APNServiceInjectorComponent.h>
#include <Mirevan/DependencyGraph/MainSceneCoordinatorComponent.h>
#include <Mirevan/DependencyGraph/Resolve.h>
#include <Mirevan/DependencyGraph/SessionRootInjectiorComponent.h>
#include <Mirevan/DependencyGraph/SessionRouterInjectorComponent.h>
#include <Mirevan/DependencyGraph/SessionRouterScreenFactoryComponent.h>
#include <Mirevan/Services/Chat/ChatIdProviding.h>
#include <Mirevan/Services/ChatSuggestion/SuggestionService.h>
#include <Mirevan/Services/RemoteConfig/FeatureFlagsService.h>
#include <Mirevan/Tests/SessionLaunchFixture.h>

#include <Experiments/FeatureFlagsApi.h>
#include <KeyValueStorage/KeyValueStorageFactory.h>
#include <MirevanApi/ApiClientFactory.h>
#include <MirevanApi/MirevanApiRequest.h>

#include <atomic>
#include <latch>
#include <thread>

using namespace mirevan;

namespace {

// Any request of a signed-in user: the server checks the user's headers first.
struct GetProfile final : MirevanApiRequest<FeatureFlagsApi::FeatureFlagsResponse> {
    std::string path() const override { return "profile"; }
};

const std::string kSessionPath = "^->AppComponent->AppCoordinatorComponent->SessionComponent";

}  // namespace

class DependencyGraphTests : public SessionLaunchFixture {
protected:
    // Sends one request through `client` and waits for its end, whatever the answer.
    void sendRequest(const std::shared_ptr<ApiClientProtocol>& client) {
        auto answered = [](std::shared_ptr<ApiClientProtocol> client) -> platform::Task<void> {
            try {
                auto request = client->data(std::make_shared<GetProfile>());
                co_await std::move(request);
            } catch (const std::exception&) {
                // The answer is not what this test looks at.
            }
        }(client);
        auto finished = run(std::move(answered));
        EXPECT_TRUE(finished.isDone());
    }

    // Ends the session as a logout does: the user id goes, the coordinator finishes.
    void logOut(OpenSession& open) {
        usersInteractor->logout();
        ASSERT_TRUE(waitFor([&] { return open.finishes > 0; }));
    }
};

TEST_F(DependencyGraphTests, EachComponentSitsOnItsPathAndReadsTheAncestorsAboveIt) {
    signIn(account);
    auto open = openSession(account);
    auto* app = appComponent.get();
    auto* session = open->sessionComponent.get();

    auto rootInjector = std::make_shared<SessionRootInjectiorComponent>(open->component);
    auto apn = rootInjector->makeAPNServiceInjectorComponent();
    auto router = rootInjector->makeSessionRouterInjectorComponent();
    auto screens = router->makeSessionRouterScreenFactoryComponent();
    auto mainScene = std::make_shared<MainSceneCoordinatorComponent>(
        open->component, MainSceneCoordinatorDependency{app, session},
        MainSceneModel{account.userId, account.botId, account.chatId});

    const struct {
        const Component* component;
        std::string path;
    } rows[] = {
        {app, "^->AppComponent"},
        {appCoordinatorComponent.get(), "^->AppComponent->AppCoordinatorComponent"},
        {session, kSessionPath},
        {open->component.get(), kSessionPath + "->SessionCoordinatorComponent"},
        {rootInjector.get(), kSessionPath + "->SessionCoordinatorComponent->SessionRootInjectiorComponent"},
        {apn.get(),
         kSessionPath +
             "->SessionCoordinatorComponent->SessionRootInjectiorComponent->APNServiceInjectorComponent"},
        {screens.get(), kSessionPath + "->SessionCoordinatorComponent->SessionRootInjectiorComponent->"
                                       "SessionRouterInjectorComponent->SessionRouterScreenFactoryComponent"},
        {mainScene.get(), kSessionPath + "->SessionCoordinatorComponent->MainSceneCoordinatorComponent"},
    };
    for (const auto& row : rows) EXPECT_EQ(row.component->path(), row.path);

    EXPECT_EQ(appCoordinatorComponent->dependency().appComponent, app);
    EXPECT_EQ(session->dependency().appComponent, app);
    EXPECT_EQ(open->component->dependency().appComponent, app);
    EXPECT_EQ(open->component->dependency().sessionComponent, session);
    EXPECT_EQ(screens->dependency().appComponent, app);
    EXPECT_EQ(screens->dependency().sessionComponent, session);
    EXPECT_EQ(mainScene->dependency().sessionComponent, session);

    // A descendant reaches the ancestors' own instances: the object-layer singletons and the
    // session's scoped services are the same objects wherever they are read from.
    EXPECT_EQ(app->httpClient(), resolve<QZHTTPClient>(*injector));
    EXPECT_EQ(screens->dependency().sessionComponent->postmanService(), postman);
    EXPECT_EQ(session->topicsService(), session->topicsService());
    EXPECT_NE(app->apiClientFactory(), app->apiClientFactory()) << "a new factory on every read";
}

TEST_F(DependencyGraphTests, TheChatIdIsTheStoredChatsAtTheFirstReadForTheWholeSession) {
    signIn(account);
    auto early =
        appCoordinatorComponent->makeSessionComponent({account.userId, UserAuthInfo::Source::stored});
    EXPECT_EQ(early->chatIdProvider()->chatId(), "") << "read before the session stored the chat";

    auto open = openSession(account);
    ASSERT_TRUE(waitForScreen(*open, "MainScene"));
    EXPECT_EQ(early->chatIdProvider()->chatId(), "") << "it does not follow later changes";
    const auto provider = open->sessionComponent->chatIdProvider();
    EXPECT_EQ(provider->chatId(), account.chatId);
    EXPECT_EQ(open->sessionComponent->chatIdProvider(), provider);
}

TEST_F(DependencyGraphTests, RacingFirstReadsOfAScopedPropertyGetOneInstance) {
    constexpr int kReaders = 8;
    Scoped<int> scoped;
    std::atomic<int> built{0};
    std::latch ready(kReaders);
    std::vector<std::shared_ptr<int>> seen(kReaders);
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i)
        readers.emplace_back([&, i] {
            ready.arrive_and_wait();
            seen[i] = scoped.get([&] {
                ++built;
                return std::make_shared<int>(i);
            });
        });
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(built.load(), 1);
    for (const auto& value : seen) EXPECT_EQ(value, seen[0]);

    // The session's client, read first from the pool's threads, as the daemons' builders do.
    auto session =
        appCoordinatorComponent->makeSessionComponent({account.userId, UserAuthInfo::Source::stored});
    std::vector<std::shared_ptr<ApiClientProtocol>> clients(kReaders);
    std::latch start(kReaders);
    readers.clear();
    for (int i = 0; i < kReaders; ++i)
        readers.emplace_back([&, i] {
            start.arrive_and_wait();
            clients[i] = session->apiClient();
        });
    for (auto& reader : readers) reader.join();
    for (const auto& client : clients) EXPECT_EQ(client, clients[0]);

    // The object injector's singletons, asked for first from several threads at once: one is made,
    // and a factory may ask for the singletons it needs meanwhile.
    struct Inner {};
    struct Outer {
        std::shared_ptr<Inner> inner;
    };
    QZObjectInjector objects;
    std::atomic<int> inners{0};
    std::atomic<int> outers{0};
    objects.bindSingleton(typeid(Inner), [&] {
        ++inners;
        return std::shared_ptr<void>(std::make_shared<Inner>());
    });
    objects.bindSingleton(typeid(Outer), [&] {
        ++outers;
        return std::shared_ptr<void>(std::make_shared<Outer>(Outer{objects.instance<Inner>()}));
    });
    std::vector<std::shared_ptr<Outer>> found(kReaders);
    std::latch go(kReaders);
    readers.clear();
    for (int i = 0; i < kReaders; ++i)
        readers.emplace_back([&, i] {
            go.arrive_and_wait();
            found[i] = objects.instance<Outer>();
        });
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(outers.load(), 1);
    EXPECT_EQ(inners.load(), 1);
    for (const auto& outer : found) EXPECT_EQ(outer, found[0]);
}

TEST_F(DependencyGraphTests, ASignUpPreparesTheUsersFlagsAndAsksForOnboardingBeforeTheInjectorsStart) {
    PersonalDefaultsStorage::shared()->onboardingNeeded.set(false);
    signIn(account);
    auto open = openSession(account, UserAuthInfo::Source::signUp);

    // The start step has returned: the flags are this session's, onboarding is asked for, and the
    // injectors have put the push token sender and the router's screens in place.
    ASSERT_TRUE(open->sessionComponent->featureFlagsService());
    EXPECT_EQ(appComponent->featureAvailabilityService()->featureFlagsService,
              open->sessionComponent->featureFlagsService());
    EXPECT_TRUE(PersonalDefaultsStorage::shared()->onboardingNeeded.value());
    EXPECT_TRUE(apnService->subscriber());
    EXPECT_TRUE(QZRouter::shared()->screenFactory);
    ASSERT_TRUE(waitFor([&] {
        const auto screen = open->coordinator->screen.value();
        return screen && std::holds_alternative<SessionCoordinator::Onboarding>(*screen);
    }));

    logOut(*open);
    EXPECT_FALSE(apnService->subscriber());
    EXPECT_FALSE(QZRouter::shared()->screenFactory);
}

TEST_F(DependencyGraphTests, AStoredOrSignedInSessionLeavesTheOnboardingFlagAsItWas) {
    const auto sam = chat.addUser("Sam");
    for (const auto& [who, source] :
         {std::pair(account, UserAuthInfo::Source::stored), std::pair(sam, UserAuthInfo::Source::signIn)}) {
        PersonalDefaultsStorage::shared()->onboardingNeeded.set(false);
        signIn(who);
        auto open = openSession(who, source);
        EXPECT_FALSE(PersonalDefaultsStorage::shared()->onboardingNeeded.value());
        logOut(*open);
    }
}

TEST_F(DependencyGraphTests, LogoutEmptiesOnlyThisUsersStoresAndReleasesTheSessionsComponents) {
    const KeyValueStorageFactory stores;
    auto othersSecure = stores.makePersonalSecureStorage("someone-else");
    auto othersDefaults = stores.makePersonalDefaultsStorage("someone-else");
    othersSecure->setData(platform::Data(std::string_view("kept")), "token");
    othersDefaults->setData(platform::Data(std::string_view("kept")), "seen");

    signIn(account);
    auto open = openSession(account);
    auto session = open->sessionComponent;
    session->personalSecureStorage()->setData(platform::Data(std::string_view("secret")), "token");
    session->personalDefaultsStorageNew()->setData(platform::Data(std::string_view("1")), "seen");
    std::weak_ptr<SessionComponent> weakSession = session;
    std::weak_ptr<SessionCoordinatorComponent> weakCoordinatorComponent = open->component;
    std::weak_ptr<ApiClientProtocol> weakClient = session->apiClient();
    std::weak_ptr<ChatSuggestion::SuggestionService> weakTopics = session->topicsService();
    session.reset();

    logOut(*open);
    auto mine = [&] {
        return std::pair(stores.makePersonalSecureStorage(account.userId)->data("token"),
                         stores.makePersonalDefaultsStorage(account.userId)->data("seen"));
    };
    ASSERT_TRUE(waitFor([&] { return !mine().first && !mine().second; }));
    EXPECT_EQ(othersSecure->data("token"), platform::Data(std::string_view("kept")));
    EXPECT_EQ(othersDefaults->data("seen"), platform::Data(std::string_view("kept")));

    // The root coordinator lets the ended session go.
    open.reset();
    clock->advance(1);
    ASSERT_TRUE(waitFor([&] { return weakSession.expired(); }));
    EXPECT_TRUE(weakCoordinatorComponent.expired());
    EXPECT_TRUE(weakTopics.expired());

    // The next login builds its own.
    const auto sam = chat.addUser("Sam");
    signIn(sam);
    auto second = openSession(sam);
    EXPECT_NE(second->sessionComponent.get(), nullptr);
    EXPECT_NE(second->sessionComponent->topicsService(), nullptr);
    // Feature availability follows the first user's flags, over that user's client, until the next
    // session's flags replace them.
    EXPECT_TRUE(weakClient.expired());
}

TEST_F(DependencyGraphTests, AnOldSessionsUnauthorizedAnswerLeavesTheNextUserSignedIn) {
    signIn(account);
    auto first = openSession(account);
    auto oldClient = first->sessionComponent->apiClient();
    logOut(*first);

    const auto sam = chat.addUser("Sam");
    signIn(sam);
    auto second = openSession(sam);
    // The old client signs as the old user and gets no token: the server refuses it.
    sendRequest(oldClient);
    clock->advance(1);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(identity->userId(), sam.userId);
    EXPECT_EQ(second->finishes, 0);
}

TEST_F(DependencyGraphTests, TheCurrentSessionsOwnUnauthorizedAnswerLogsItsUserOut) {
    const auto sam = chat.addUser("Sam");
    signIn(sam);
    auto session = openSession(sam);
    chat.revokeToken(sam.userId);
    sendRequest(session->sessionComponent->apiClient());
    ASSERT_TRUE(waitFor([&] { return !identity->userId(); }));
}

TEST(DependencyGraphDeathTests, ResolvingAClassNobodyBoundStopsWithItsName) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Unbound {};
    QZObjectInjector injector;
    EXPECT_DEATH(resolve<Unbound>(injector), "no binding for .*Unbound");
}
