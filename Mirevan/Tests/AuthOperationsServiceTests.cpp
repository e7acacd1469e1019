#include <Mirevan/GeneralEntities/Auth/AuthOperationsService.h>
#include <Mirevan/GeneralEntities/Auth/EmailAuthProvider.h>
#include <Mirevan/GeneralEntities/Auth/ExternalSignUpProvider.h>
#include <Mirevan/GeneralEntities/Auth/OnetimeTokenAuthProvider.h>
#include <Mirevan/GeneralEntities/Auth/Steps/OAuth/AppleAuthProvider.h>
#include <Mirevan/GeneralEntities/Auth/Steps/OAuth/ExternalAuthError.h>
#include <Mirevan/GeneralEntities/Auth/Steps/OAuth/GoogleAuthProvider.h>
#include <Mirevan/GeneralEntities/Windows/AppWindowsManager.h>
#include <Mirevan/Services/UserOperations/QZUserOperationsService.h>
#include <Mirevan/Tests/MessageRoadServices.h>

#include <Backend/ChatBackend.h>
#include <Backend/IdentityProvider.h>
#include <BackendTesting/BackendFixture.h>
#include <Experiments/FileExperimentsConfigStorage.h>
#include <LoggerTesting/RecordingLogHandler.h>
#include <MirevanApi/ApiClientFactory.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <Services/IdentityApp.h>
#include <Services/SignInSheet.h>
#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/UIWindow.h>
#include <UI/Kit/UIWindowScene.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using namespace mirevan;
using mirevan::backend::IdentityProvider;

// The auth operations as the auth flow's component makes them, over the local backend: the
// unauthorized client, the session and identity services of the message road, and an identity app
// "auth" for the external sign-ins. The app is active, so a stored user's socket connects.
class AuthOperationsServiceTests : public BackendFixture, protected MessageRoadServices {
protected:
    AuthOperationsServiceTests()
        : MessageRoadServices({[this]() -> std::optional<platform::URL> {
                                   if (!socketReachable) return std::nullopt;
                                   return platform::URL::parse(socketURL);
                               },
                               [url = server.apiURL()] { return *platform::URL::parse(url); }}),
          chat(server, TestServiceKeys::backendOptions()) {
        platform::services::SignInSheet::clearPresets();
        platform::services::IdentityApp::removeAll();
        identityApp = platform::services::IdentityApp::configure(
            "auth", {"mirevan-auth", "local", IdentityProvider::googleClientId,
                     *platform::URL::parse(server.baseURL() + "/identity/v1/")});
        userOperations =
            std::make_shared<QZUserOperationsService>(httpClient, storage, persistence, session, identity);
        experiments = std::make_shared<ExperimentsConfigStorageFactory>(home.path() / "Library" / "Caches" /
                                                                        "experiments");
        AuthOperationsService::Dependencies dependencies;
        dependencies.apiClient = factory.makeUnauthorizedClient();
        dependencies.userOperations = userOperations;
        dependencies.sessionService = session;
        dependencies.identityService = identity;
        dependencies.experimentsStorageFactory = experiments;
        dependencies.facts = {std::vector<std::string>{"voice_messages"}, 7};
        dependencies.preferredLanguage = [] { return std::optional<std::string>("en-US"); };
        operations = std::make_shared<AuthOperationsService>(dependencies);
        platform::NotificationCenter::defaultCenter().post(
            std::string(kQZApplicationDidBecomeActiveNotification));
    }
    ~AuthOperationsServiceTests() override {
        platform::services::SignInSheet::clearPresets();
        platform::services::IdentityApp::removeAll();
        // Nobody signed in: nothing reconnects once the socket is closed.
        identity->deleteUser();
        socketClient->dropQueuedSends();
        socketClient->disconnect();
        if (socketReachable)
            platform::RunLoop::main()->runUntil(
                [this] { return socketClient->state() == QZSocketClientState::disconnected; }, 5.0);
    }

    // The task's value, or its error rethrown.
    template <class T>
    T await(platform::Task<T> task) {
        auto finished = run(std::move(task));
        return finished.result();
    }

    template <class E, class T>
    std::optional<E> failure(platform::Task<T> task) {
        try {
            await(std::move(task));
        } catch (const E& error) {
            return error;
        }
        return std::nullopt;
    }

    std::shared_ptr<EmailAuthProvider> email(std::string address, std::string password) {
        return std::make_shared<EmailAuthProvider>(EmailAuthCreds{std::move(address), std::move(password)},
                                                   AuthClientFacts{});
    }

    bool sessionStarted() const { return session->state() == QZSessionState::started; }

    std::size_t requestsTo(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : server.receivedRequests())
            count += request.path == "/api/mobile/1.5/" + path;
        return count;
    }

    bool socketReachable = true;
    std::string socketURL = server.webSocketURL();
    mirevan::backend::ChatBackend chat;
    MirevanApiEnvironment env{"127.0.0.1:" + std::to_string(server.port())};
    ApiClientFactory factory{env, "device-1"};
    std::shared_ptr<platform::services::IdentityApp> identityApp;
    std::shared_ptr<QZUserOperationsService> userOperations;
    std::shared_ptr<ExperimentsConfigStorageFactory> experiments;
    std::shared_ptr<AuthOperationsService> operations;
};

TEST_F(AuthOperationsServiceTests, AnEmailSignUpStoresTheNewUserRestartsTheSessionAndKeepsItsExperiments) {
    const auto made =
        await(operations->signUp(email("sam@example.org", " edge spaced "), "Sam", QZPronoun::he));
    const auto account = chat.account("sam@example.org");
    ASSERT_TRUE(account);
    EXPECT_EQ(made.userID.rawValue, account->userId);
    EXPECT_EQ(made.accessToken, account->authToken);
    EXPECT_EQ(made.authType, UserAuthenticationData::AuthType(UserAuthenticationData::Basic{}));
    EXPECT_EQ(identity->userId(), account->userId);
    EXPECT_TRUE(sessionStarted());
    EXPECT_EQ(chat.pronoun(account->userId), "he");

    const auto kept = FileExperimentsConfigStorage(account->userId, experiments->diskCache).load();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->analyticsInfo.source, Experiments::ConfigLoadSource::login);
    EXPECT_EQ(kept->features.count("voice_calls"), 1u);

    // Signing in again as the same user wipes and restarts all the same; the password counts as typed.
    const auto again = await(operations->signIn(email("sam@example.org", " edge spaced ")));
    EXPECT_EQ(again.userID.rawValue, account->userId);
    EXPECT_TRUE(sessionStarted());
    const auto trimmed = failure<UserCredsError>(operations->signIn(email("sam@example.org", "edge spaced")));
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->reasonByType.count(UserCredsType::password), 1u);
}

TEST_F(AuthOperationsServiceTests, SignInFailuresLandUnderTheFieldTheyBelongTo) {
    const auto alex = chat.addUser("Alex", "alex@example.org");
    chat.setPassword(alex.userId, "right password");

    const auto unknown =
        failure<UserCredsError>(operations->signIn(email("nobody@example.org", "whatever1")));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->reasonByType,
              (std::map<UserCredsType, std::string>{{UserCredsType::email, "Please enter correct email"}}));
    EXPECT_EQ(requestsTo("auth/sign_in/actions/auth_by_password"), 0u);

    for (int attempt = 1; attempt <= 4; ++attempt) {
        const auto wrong = failure<UserCredsError>(operations->signIn(email("alex@example.org", "wrong")));
        ASSERT_TRUE(wrong);
        EXPECT_EQ(wrong->reasonByType.at(UserCredsType::password), "Wrong e-mail or password");
    }
    const auto locked = failure<UserCredsError>(operations->signIn(email("alex@example.org", "wrong")));
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->reasonByType.at(UserCredsType::password),
              "Too many wrong passwords. Try again in 15 minutes.");
    EXPECT_FALSE(identity->userId());

    clock->advance(15 * 60);
    const auto signedIn = await(operations->signIn(email("alex@example.org", "right password")));
    EXPECT_EQ(signedIn.userID.rawValue, alex.userId);
}

TEST_F(AuthOperationsServiceTests, ARecoverySendsTheLinkWhoseTokenSignsInOnce) {
    const auto alex = chat.addUser("Alex", "alex@example.org");
    chat.setPassword(alex.userId, "right password");
    EXPECT_FALSE(await(operations->recoverPassword("alex@example.org")).empty());
    ASSERT_EQ(chat.auth().mails().size(), 1u);
    const std::string link = chat.auth().mails()[0].link;
    const std::string token = link.substr(link.find('=') + 1);

    const auto signedIn = await(operations->signIn(
        std::make_shared<OnetimeTokenAuthProvider>(OnetimeTokenCreds{token}, AuthClientFacts{})));
    EXPECT_EQ(signedIn.userID.rawValue, alex.userId);
    EXPECT_EQ(signedIn.authType, UserAuthenticationData::AuthType(UserAuthenticationData::Token{}));
    EXPECT_TRUE(failure<ApiError<>>(operations->signIn(
        std::make_shared<OnetimeTokenAuthProvider>(OnetimeTokenCreds{token}, AuthClientFacts{}))));

    // An address without a password account fails under the e-mail field and asks for no recovery.
    const auto unknown = failure<UserCredsError>(operations->recoverPassword("nobody@example.org"));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->reasonByType.count(UserCredsType::email), 1u);
    EXPECT_EQ(requestsTo("auth/sign_in/actions/recover_password"), 1u);
}

TEST_F(AuthOperationsServiceTests, AnAppleIdentityWithoutAnAccountSignsUpWithItsTokenThenSignsIn) {
    auto apple = std::make_shared<AppleAuthProvider>(identityApp, AuthClientFacts{});
    platform::services::SignInSheet::preset("kim@example.org");
    const auto required = failure<ExternalAuthError>(operations->signIn(apple));
    ASSERT_TRUE(required);
    ASSERT_EQ(required->kind, ExternalAuthError::Kind::signUpRequired);
    EXPECT_TRUE(chat.identityProvider().verifyIdToken(required->firebaseToken));
    EXPECT_FALSE(apple->currentNonce());
    EXPECT_FALSE(identity->userId());

    const auto made = await(operations->signUp(
        std::make_shared<ExternalSignUpProvider>(ExternalAuthType::apple, required->firebaseToken), "Kim",
        QZPronoun::she));
    EXPECT_EQ(made.authType,
              UserAuthenticationData::AuthType(UserAuthenticationData::Firebase{ExternalAuthType::apple}));
    EXPECT_EQ(chat.account("kim@example.org")->userId, made.userID.rawValue);

    platform::services::SignInSheet::preset("kim@example.org");
    const auto signedIn = await(operations->signIn(apple));
    EXPECT_EQ(signedIn.userID.rawValue, made.userID.rawValue);
    EXPECT_TRUE(sessionStarted());
}

TEST_F(AuthOperationsServiceTests, CancelledOrUnconfiguredExternalSignInsEndWithoutAnAccountRequest) {
    auto apple = std::make_shared<AppleAuthProvider>(identityApp, AuthClientFacts{});
    platform::services::SignInSheet::preset(std::nullopt);
    const auto cancelled = failure<ExternalAuthError>(operations->signIn(apple));
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->kind, ExternalAuthError::Kind::cancelled);

    platform::services::SignInSheet::preset(std::nullopt);
    auto windows = AppWindowsManager::make();
    setRootViewController(*windows->getWindow(AppWindowType::root),
                          std::make_shared<platform::ui::UIViewController>());
    auto google = std::make_shared<GoogleAuthProvider>(identityApp, windows, AuthClientFacts{});
    const auto googleCancelled = failure<ExternalAuthError>(operations->signIn(google));
    ASSERT_TRUE(googleCancelled);
    EXPECT_EQ(googleCancelled->kind, ExternalAuthError::Kind::cancelled);

    mirevan::testing::ScopedLogRecording log;
    auto withoutClient = platform::services::IdentityApp::configure(
        "no-client", {"mirevan-auth", "local", std::nullopt, identityApp->options().serviceURL});
    const auto unknown = failure<ExternalAuthError>(
        operations->signIn(std::make_shared<GoogleAuthProvider>(withoutClient, windows, AuthClientFacts{})));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->kind, ExternalAuthError::Kind::unknown);
    EXPECT_EQ(log->lines(LogCategoryFlag::authentication),
              std::vector<std::string>{"Firebase clientID is missing"});
    EXPECT_EQ(requestsTo("auth/sign_in/actions/auth_by_firebase_token"), 0u);
}

TEST_F(AuthOperationsServiceTests, ASecondAppleRequestEndsTheWaitingOneAsCancelled) {
    auto apple = std::make_shared<AppleAuthProvider>(identityApp, AuthClientFacts{});
    // Neither sheet is answered: without a window they end as cancelled, so hold the first one open
    // by giving it a window to show in.
    platform::ui::UIWindowScene scene{platform::ui::Window::Configuration{{390, 844}, 2, {}}};
    auto window = std::make_shared<platform::ui::UIWindow>(scene.surface());
    window->makeKeyAndVisible();
    auto first = apple->getFirebaseCredential();
    first.start(platform::DispatchQueue::main());
    ASSERT_TRUE(waitFor([&] { return platform::services::SignInSheet::shown() != nullptr; }));
    const auto firstNonce = apple->currentNonce();
    ASSERT_TRUE(firstNonce);

    platform::services::SignInSheet::preset("kim@example.org");
    auto second = run(apple->getFirebaseCredential());
    ASSERT_TRUE(waitFor([&] { return first.isDone(); }));
    try {
        first.result();
        ADD_FAILURE() << "the first request went on";
    } catch (const ExternalAuthError& error) {
        EXPECT_EQ(error.kind, ExternalAuthError::Kind::cancelled);
    }
    const auto credential = second.result();
    EXPECT_EQ(credential.providerId, "apple.com");
    EXPECT_NE(credential.rawNonce, firstNonce);
    EXPECT_EQ(credential.rawNonce->size(), 32u);
}

TEST_F(AuthOperationsServiceTests, ARestartThatNeverComesTakesTheNewCredentialsAwayAfterThirtySeconds) {
    socketReachable = false;
    chat.setPassword(chat.addUser("Alex", "alex@example.org").userId, "right password");
    auto signingIn = operations->signIn(email("alex@example.org", "right password"));
    signingIn.start(platform::DispatchQueue::main());
    ASSERT_TRUE(waitFor([&] { return identity->userId().has_value(); }));
    clock->advance(29);
    platform::RunLoop::main()->runUntil([] { return false; }, 0.05);
    EXPECT_FALSE(signingIn.isDone());
    clock->advance(1);
    ASSERT_TRUE(waitFor([&] { return signingIn.isDone(); }));
    EXPECT_THROW(signingIn.result(), platform::TimeoutError);
    EXPECT_FALSE(identity->userId());
}

TEST_F(AuthOperationsServiceTests, TheLogHoldsNoPasswordTokenOrIdToken) {
    mirevan::testing::ScopedLogRecording log;
    const auto made =
        await(operations->signUp(email("sam@example.org", "s3cret-pass-word"), "Sam", QZPronoun::they));
    await(operations->signIn(email("sam@example.org", "s3cret-pass-word")));
    platform::services::SignInSheet::preset("kim@example.org");
    auto apple = std::make_shared<AppleAuthProvider>(identityApp, AuthClientFacts{});
    const auto required = failure<ExternalAuthError>(operations->signIn(apple));
    ASSERT_TRUE(required);
    ASSERT_FALSE(log->lines().empty());
    for (const auto& line : log->lines()) {
        EXPECT_EQ(line.find("s3cret-pass-word"), std::string::npos) << line;
        EXPECT_EQ(line.find(made.accessToken), std::string::npos) << line;
        EXPECT_EQ(line.find(required->firebaseToken.substr(0, 40)), std::string::npos) << line;
    }
}

// An Apple request held open by its sheet over a window, so the test answers it as the
// authorization controller would.
class AppleAuthProviderTests : public ::testing::Test {
protected:
    AppleAuthProviderTests() {
        platform::services::SignInSheet::clearPresets();
        window->makeKeyAndVisible();
    }
    ~AppleAuthProviderTests() override { dismissSheet(); }

    // The sheet of an answered request stays until someone closes it.
    static void dismissSheet() {
        if (const auto sheet = platform::services::SignInSheet::shown())
            sheet->cancelButton().sendActions(platform::ui::UIControlEvents::touchUpInside);
    }

    // The request's credential for `token`, or how it failed. The sheet is left showing.
    platform::Task<platform::services::IdentityCredential> answered(const std::string& token) {
        auto request = apple->getFirebaseCredential();
        request.start(platform::DispatchQueue::main());
        platform::RunLoop::main()->runUntil(
            [] { return platform::services::SignInSheet::shown() != nullptr; }, 5.0);
        EXPECT_TRUE(apple->currentNonce());
        apple->authorizationDidComplete({"kim", "kim@example.org", platform::Data(token)});
        platform::RunLoop::main()->runUntil([&] { return request.isDone(); }, 5.0);
        return request;
    }

    platform::ManualClockScope clock;
    platform::ui::UIWindowScene scene{platform::ui::Window::Configuration{{390, 844}, 2, {}}};
    std::shared_ptr<platform::ui::UIWindow> window =
        std::make_shared<platform::ui::UIWindow>(scene.surface());
    std::shared_ptr<AppleAuthProvider> apple =
        std::make_shared<AppleAuthProvider>(nullptr, AuthClientFacts{});
};

TEST_F(AppleAuthProviderTests, AnIdentityTokenThatIsNotWellFormedUtf8IsRefusedAndLoggedByItsSizeOnly) {
    struct Sample {
        const char* what;
        std::string token;
    };
    const Sample samples[] = {
        {"overlong slash in two bytes", "eyJ.\xC0\xAF.sig"},
        {"overlong slash in three bytes", "eyJ.\xE0\x80\xAF.sig"},
        {"overlong NUL in four bytes", "eyJ.\xF0\x80\x80\x80.sig"},
        {"high surrogate", "eyJ.\xED\xA0\x80.sig"},
        {"low surrogate", "eyJ.\xED\xBF\xBF.sig"},
        {"U+110000", "eyJ.\xF4\x90\x80\x80.sig"},
        {"lead byte F5", "eyJ.\xF5\x80\x80\x80.sig"},
        {"cut short", "eyJ.sig\xE2\x82"},
        {"lone continuation byte", "eyJ.\x80.sig"},
    };
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.what);
        {
            mirevan::testing::ScopedLogRecording log;
            auto request = answered(sample.token);
            ASSERT_TRUE(request.isDone());
            try {
                request.result();
                ADD_FAILURE() << "the token was taken";
            } catch (const ExternalAuthError& error) {
                EXPECT_EQ(error.kind, ExternalAuthError::Kind::unknown);
            }
            EXPECT_EQ(log->lines(LogCategoryFlag::authentication),
                      std::vector<std::string>{"Unable to serialize token string from data: " +
                                               std::to_string(sample.token.size()) + " bytes"});
        }
        dismissSheet();
    }
}

TEST_F(AppleAuthProviderTests, AWellFormedTokenWithCharactersOfEveryLengthIsHandedOnWithItsRawNonce) {
    const std::string token = "eyJ.A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF.sig";
    auto request = answered(token);
    ASSERT_TRUE(request.isDone());
    const auto credential = request.result();
    EXPECT_EQ(credential.providerId, "apple.com");
    EXPECT_EQ(credential.idToken, token);
    ASSERT_TRUE(credential.rawNonce);
    EXPECT_EQ(credential.rawNonce->size(), 32u);
}

}  // namespace
