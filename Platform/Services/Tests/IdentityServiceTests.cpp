#include <Services/AppleIdAuthorization.h>
#include <Services/GoogleSignIn.h>
#include <Services/IdentityApp.h>
#include <Services/IdentityAuth.h>
#include <Services/SignInSheet.h>

#include <Backend/ChatBackend.h>
#include <Backend/IdentityProvider.h>
#include <BackendTesting/BackendFixture.h>
#include <CoreTesting/TemporaryHome.h>
#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/UIWindow.h>
#include <UI/Kit/UIWindowScene.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace platform::services {
namespace {

using mirevan::backend::IdentityProvider;

class RecordingAppleDelegate final : public AppleIdAuthorizationDelegate {
public:
    void authorizationDidComplete(const AppleIdCredential& c) override { credential = c; }
    void authorizationDidFail(const ErrorObject& e) override { error = e; }
    std::optional<AppleIdCredential> credential;
    std::optional<ErrorObject> error;
};

struct UserOutcome {
    bool done = false;
    std::optional<IdentityUser> user;
    std::optional<ErrorObject> error;
};

// The local backend's identity service behind an app instance "auth", as the options file sets it up.
class IdentityServiceTests : public BackendFixture {
protected:
    IdentityServiceTests() {
        SignInSheet::clearPresets();
        IdentityApp::removeAll();
        app = IdentityApp::configure("auth", {"mirevan-auth", "local-key", IdentityProvider::googleClientId,
                                              *URL::parse(server.baseURL() + "/identity/v1/")});
    }
    ~IdentityServiceTests() override {
        SignInSheet::clearPresets();
        IdentityApp::removeAll();
    }

    std::string appleToken(const std::string& email, const std::string& rawNonce) {
        SignInSheet::preset(email);
        auto controller = std::make_shared<AppleIdAuthorizationController>(
            AppleIdRequest{{AppleIdRequest::Scope::fullName, AppleIdRequest::Scope::email},
                           IdentityProvider::sha256Hex(rawNonce)});
        auto delegate = std::make_shared<RecordingAppleDelegate>();
        controller->delegate = delegate;
        controller->performRequests();
        EXPECT_TRUE(waitFor([&] { return delegate->credential || delegate->error; }));
        if (!delegate->credential || !delegate->credential->identityToken) return {};
        const auto& bytes = delegate->credential->identityToken->bytes();
        return std::string(bytes.begin(), bytes.end());
    }

    UserOutcome signIn(const IdentityCredential& credential) {
        UserOutcome outcome;
        app->auth().signIn(credential,
                           [&](std::optional<IdentityUser> user, std::optional<ErrorObject> error) {
                               outcome = {true, std::move(user), std::move(error)};
                           });
        EXPECT_TRUE(waitFor([&] { return outcome.done; }));
        return outcome;
    }

    TemporaryHome home;
    mirevan::backend::ChatBackend chat{server, TestServiceKeys::backendOptions()};
    std::shared_ptr<IdentityApp> app;
};

TEST_F(IdentityServiceTests, AnAppleCredentialTradedWithItsRawNonceSignsInAndStaysKept) {
    const std::string nonce = "Xk3-raw-nonce-of-32-characters_9";
    const std::string token = appleToken("kim@example.org", nonce);
    ASSERT_FALSE(token.empty());

    const UserOutcome wrongNonce = signIn(IdentityCredential::apple(token, "another raw nonce"));
    ASSERT_TRUE(wrongNonce.error);
    EXPECT_EQ(wrongNonce.error->code(), IdentityAuth::invalidCredential);
    EXPECT_FALSE(app->auth().currentUser());

    const UserOutcome signedIn = signIn(IdentityCredential::apple(token, nonce));
    ASSERT_TRUE(signedIn.user) << (signedIn.error ? signedIn.error->localizedDescription() : "");
    EXPECT_EQ(signedIn.user->email, "kim@example.org");
    EXPECT_EQ(signedIn.user->providerId, "apple.com");
    const auto verified = chat.identityProvider().verifyIdToken(signedIn.user->idToken);
    ASSERT_TRUE(verified);
    EXPECT_EQ(verified->localId, signedIn.user->uid);

    // A new instance of the app (a new run) finds the user in the keychain.
    IdentityApp::removeAll();
    app = IdentityApp::configure("auth", app->options());
    ASSERT_TRUE(app->auth().currentUser());
    EXPECT_EQ(app->auth().currentUser()->uid, signedIn.user->uid);

    std::optional<std::string> idToken;
    std::optional<ErrorObject> tokenError;
    bool answered = false;
    const auto askToken = [&] {
        answered = false;
        app->auth().idToken([&](std::optional<std::string> t, std::optional<ErrorObject> e) {
            idToken = t, tokenError = e, answered = true;
        });
        EXPECT_TRUE(waitFor([&] { return answered; }));
    };
    askToken();
    EXPECT_EQ(idToken, signedIn.user->idToken);
    clock->advance(IdentityProvider::idTokenLifetime);
    askToken();
    ASSERT_TRUE(tokenError);
    EXPECT_EQ(tokenError->code(), IdentityAuth::userTokenExpired);

    app->auth().signOut();
    EXPECT_FALSE(app->auth().currentUser());
}

TEST_F(IdentityServiceTests, CancellingTheSheetEndsEitherProviderWithItsCancelError) {
    SignInSheet::preset(std::nullopt);
    auto controller = std::make_shared<AppleIdAuthorizationController>(AppleIdRequest{{}, "nonce"});
    auto delegate = std::make_shared<RecordingAppleDelegate>();
    controller->delegate = delegate;
    controller->performRequests();
    ASSERT_TRUE(waitFor([&] { return delegate->error.has_value(); }));
    EXPECT_EQ(delegate->error->domain(), AppleIdAuthorizationController::errorDomain);
    EXPECT_EQ(delegate->error->code(), AppleIdAuthorizationController::canceled);
    EXPECT_FALSE(delegate->credential);

    SignInSheet::preset(std::nullopt);
    ui::UIViewController presenter;
    std::optional<ErrorObject> googleError;
    GoogleSignIn::shared().signIn(
        {IdentityProvider::googleClientId}, presenter,
        [&](std::optional<GoogleSignInUser>, std::optional<ErrorObject> e) { googleError = e; });
    ASSERT_TRUE(waitFor([&] { return googleError.has_value(); }));
    EXPECT_EQ(googleError->domain(), GoogleSignIn::errorDomain);
    EXPECT_EQ(googleError->code(), GoogleSignIn::canceled);
}

TEST_F(IdentityServiceTests, AGoogleUserOfTheProjectsClientIdSignsInWithBothTokens) {
    ui::UIViewController presenter;
    const auto googleSignIn = [&](const std::string& clientID) {
        SignInSheet::preset("lee@example.org");
        std::optional<GoogleSignInUser> user;
        std::optional<ErrorObject> error;
        GoogleSignIn::shared().signIn(
            {clientID}, presenter,
            [&](std::optional<GoogleSignInUser> u, std::optional<ErrorObject> e) { user = u, error = e; });
        EXPECT_TRUE(waitFor([&] { return user || error; }));
        return std::make_pair(user, error);
    };
    const auto [stranger, refused] = googleSignIn("another-client");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code(), GoogleSignIn::unknown);

    const auto [user, error] = googleSignIn(IdentityProvider::googleClientId);
    ASSERT_TRUE(user && user->idToken && user->accessToken);
    const UserOutcome signedIn = signIn(IdentityCredential::google(*user->idToken, *user->accessToken));
    ASSERT_TRUE(signedIn.user);
    EXPECT_EQ(signedIn.user->providerId, "google.com");
    EXPECT_EQ(signedIn.user->email, "lee@example.org");
}

TEST_F(IdentityServiceTests, WithoutAPresetTheSheetShowsOverTheWindowAndAnswersItsButtons) {
    ui::UIWindowScene scene{ui::Window::Configuration{{390, 844}, 2, {}}};
    auto window = std::make_shared<ui::UIWindow>(scene.surface());
    window->makeKeyAndVisible();
    std::optional<std::optional<std::string>> answer;
    SignInSheet::ask("Sign in with Apple", nullptr,
                     [&](std::optional<std::string> email) { answer = email; });
    auto sheet = SignInSheet::shown();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->superview(), window.get());
    sheet->continueButton().sendActions(ui::UIControlEvents::touchUpInside);  // no e-mail yet: stays
    EXPECT_FALSE(answer);
    sheet->emailField().setText("kim@example.org");
    sheet->continueButton().sendActions(ui::UIControlEvents::touchUpInside);
    EXPECT_EQ(answer, std::optional<std::string>("kim@example.org"));
    EXPECT_FALSE(SignInSheet::shown());

    answer.reset();
    SignInSheet::ask("Sign in with Google", nullptr,
                     [&](std::optional<std::string> email) { answer = email; });
    ASSERT_TRUE(SignInSheet::shown());
    SignInSheet::shown()->cancelButton().sendActions(ui::UIControlEvents::touchUpInside);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
}

TEST_F(IdentityServiceTests, TheSheetDimsTheWindowAndShowsItsCardAtTheBottom) {
    ui::UIWindowScene scene{ui::Window::Configuration{{390, 844}, 2, {}}};
    auto window = std::make_shared<ui::UIWindow>(scene.surface());
    window->setBackgroundColor(gfx::Color::rgb(1, 0, 0));
    window->makeKeyAndVisible();
    SignInSheet::ask("Sign in with Google", nullptr, [](std::optional<std::string>) {});
    ASSERT_TRUE(SignInSheet::shown());
    window->layoutAndDisplay();
    const auto image = scene.surface().render();
    image.writePNG(::testing::TempDir() + "sign_in_sheet.png");
    const auto at = [&](double x, double y) { return image.pixel(int(x * 2), int(y * 2)); };
    // Above the card: the window's red under the 40 % black veil.
    EXPECT_NEAR(at(195, 200).r, 0.6, 0.03);
    EXPECT_NEAR(at(195, 200).g, 0, 0.03);
    // The card's light ground between its edge and the field, then the dark Continue button.
    const double cardTop = 844 - 212 - 12;
    EXPECT_GT(at(20, cardTop + 48).r, 0.9);
    EXPECT_GT(at(20, cardTop + 48).g, 0.9);
    EXPECT_LT(at(40, cardTop + 134).r, 0.2);
    // The screen's edge beside the card stays dimmed red.
    EXPECT_NEAR(at(5, cardTop + 100).r, 0.6, 0.03);
    SignInSheet::shown()->cancelButton().sendActions(ui::UIControlEvents::touchUpInside);
}

TEST(IdentityOptionsTests, TheOptionsFileNamesEachAppWithItsProjectAndService) {
    TemporaryHome home;
    const auto write = [&](const std::string& text) {
        const auto file = home.path() / "identity.json";
        std::ofstream(file) << text;
        return file;
    };
    const auto apps = IdentityApp::readOptions(write(
        R"({"auth": {"project_id": "mirevan-auth", "api_key": "k", "client_id": "c", "service_url": "https://127.0.0.1:1/identity/v1/"}})"));
    ASSERT_EQ(apps.count("auth"), 1u);
    EXPECT_EQ(apps.at("auth").projectId, "mirevan-auth");
    EXPECT_EQ(apps.at("auth").clientId, std::optional<std::string>("c"));
    EXPECT_EQ(apps.at("auth").serviceURL.absoluteString(), "https://127.0.0.1:1/identity/v1/");
    EXPECT_FALSE(
        IdentityApp::readOptions(write(R"({"auth": {"project_id": "p", "service_url": "https://h/"}})"))
            .at("auth")
            .clientId);

    for (const char* bad : {R"([])", R"({"auth": 1})", R"({"auth": {"service_url": "https://h/"}})",
                            R"({"auth": {"project_id": "p", "service_url": "ftp://h/"}})", "not json"})
        EXPECT_THROW(IdentityApp::readOptions(write(bad)), Error) << bad;
    EXPECT_THROW(IdentityApp::readOptions(home.path() / "missing.json"), Error);

    IdentityApp::removeAll();
    ::setenv("MIREVAN_IDENTITY_OPTIONS",
             write(R"({"auth": {"project_id": "p", "service_url": "https://h/"}})").c_str(), 1);
    EXPECT_TRUE(IdentityApp::configureFromEnvironment());
    ::unsetenv("MIREVAN_IDENTITY_OPTIONS");
    ASSERT_TRUE(IdentityApp::app("auth"));
    EXPECT_FALSE(IdentityApp::app("other"));
    IdentityApp::removeAll();
}

}  // namespace
}  // namespace platform::services
