#include <Mirevan/GeneralEntities/Auth/AuthCoordinator.h>
#include <Mirevan/GeneralEntities/Auth/EmailAuthProvider.h>
#include <Mirevan/GeneralEntities/Auth/ExternalSignUpProvider.h>
#include <Mirevan/GeneralEntities/Auth/OnetimeTokenAuthProvider.h>
#include <Mirevan/GeneralEntities/Auth/Steps/OAuth/ExternalAuthError.h>
#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>

#include <Analytics/Analytics.h>
#include <Analytics/AnalyticsOutput.h>
#include <Core/ErrorObject.h>
#include <Core/FileManager.h>
#include <Core/UserDefaults.h>
#include <CoreTesting/TemporaryHome.h>
#include <Experiments/ExperimentsService.h>
#include <Experiments/RemoteConfigReading.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/UIApplication.h>
#include <UI/TestDriver.h>
#include <UI/ViewHost.h>
#include <UI/Window.h>

#include <gtest/gtest.h>

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace mirevan;

std::shared_ptr<platform::UserDefaults> authFlowDefaults() {
    return std::make_shared<platform::UserDefaults>(
        "auth-flow", std::filesystem::path(platform::FileManager::defaultManager().temporaryDirectory()) /
                         "auth-flow.plist");
}

UserAuthenticationData authFlowUser(std::string id, UserAuthenticationData::AuthType type) {
    return UserAuthenticationData{Identifier<User>(std::move(id)), std::move(type), "token"};
}

// The auth operations as the screens see them: each call answers with what is set and is recorded.
class AuthFlowScriptedOperations final : public AuthInteracting, public UserCredsValidating {
public:
    platform::Task<UserAuthenticationData> signIn(std::shared_ptr<SignInProviding> provider) override {
        signIns.push_back(provider);
        if (signInFailure) std::rethrow_exception(signInFailure);
        co_return authFlowUser("signed-in", provider->authType());
    }
    platform::Task<std::string> recoverPassword(std::string email) override { co_return "Sent to " + email; }
    platform::Task<UserAuthenticationData> signUp(std::shared_ptr<SignUpProviding> provider,
                                                  std::string userName, QZPronoun pronoun) override {
        signUps.push_back({provider, userName, pronoun});
        if (signUpFailure) std::rethrow_exception(std::exchange(signUpFailure, nullptr));
        co_return authFlowUser("new-user", provider->authType());
    }
    platform::Task<void> validate(std::map<UserCredsType, std::string> fields) override {
        validated.push_back(fields);
        if (validationFailure) std::rethrow_exception(validationFailure);
        co_return;
    }

    struct SignUp {
        std::shared_ptr<SignUpProviding> provider;
        std::string userName;
        QZPronoun pronoun;
    };
    std::exception_ptr signInFailure, signUpFailure, validationFailure;
    std::vector<std::shared_ptr<SignInProviding>> signIns;
    std::vector<SignUp> signUps;
    std::vector<std::map<UserCredsType, std::string>> validated;
};

// An Apple or Google provider whose sign-in the scripted operations never call.
class AuthFlowFakeExternalProvider final : public ExternalAuthProviding {
public:
    explicit AuthFlowFakeExternalProvider(ExternalAuthType type) : ExternalAuthProviding({}), type_(type) {}
    std::shared_ptr<platform::services::IdentityApp> firebaseApp() const override { return nullptr; }
    ExternalAuthType type() const override { return type_; }
    platform::Task<platform::services::IdentityCredential> getFirebaseCredential() override {
        throw ExternalAuthError::unknown();
        co_return platform::services::IdentityCredential{};
    }

private:
    ExternalAuthType type_;
};

class AuthFlowElements final : public AuthCoordinatorElementsFactory {
public:
    explicit AuthFlowElements(std::shared_ptr<AuthFlowScriptedOperations> operations)
        : operations(std::move(operations)) {}
    std::shared_ptr<WelcomeViewModel> makeWelcomeViewModel() override {
        auto experiments = std::make_shared<ExperimentsService>();
        auto languages = std::make_shared<LanguageService>(authFlowDefaults());
        return std::make_shared<WelcomeViewModel>(
            std::make_shared<FeatureAvailabilityService>(experiments, languages), languages, experiments,
            std::make_shared<AuthAnalyticsEventsFactory>(nullptr));
    }
    std::shared_ptr<AuthInteracting> authInteractor() override { return operations; }
    std::shared_ptr<UserCredsValidating> userCredsValidator() override { return operations; }
    std::shared_ptr<AppWindowsManager> appWindowsManager() override { return nullptr; }
    std::shared_ptr<platform::services::IdentityApp> authIdentityApp() override { return nullptr; }

    std::shared_ptr<AuthFlowScriptedOperations> operations;
};

struct AuthFlowEvents final : AnalyticsOutput {
    void track(const AnalyticsEvent& event) override { events.push_back(event); }
    void setUserProperties(const std::map<std::string, std::optional<std::string>>&) override {}
    void identify(const std::optional<std::string>&) override {}
    const AnalyticsEvent* last(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    std::vector<AnalyticsEvent> events;
};

// Runs the task to its end, moving the manual clock on while it waits (the reset's pause, a toast).
template <class T>
void runAuthFlowTask(platform::Task<T> task) {
    task.start(platform::DispatchQueue::main());
    for (int step = 0; step < 200 && !task.isDone(); ++step) {
        platform::RunLoop::main()->runUntilIdle();
        auto manual = std::dynamic_pointer_cast<platform::ManualClock>(platform::Clock::shared());
        if (!task.isDone() && manual) manual->advance(0.05);
    }
    ASSERT_TRUE(task.isDone());
}

template <class Model>
std::shared_ptr<Model> authFlowScreenModel(const AuthScreen& screen) {
    const auto* model = std::get_if<std::shared_ptr<Model>>(&screen.model);
    return model ? *model : nullptr;
}

class AuthFlowModelsTests : public ::testing::Test {
protected:
    AuthFlowModelsTests() {
        Analytics::reset();
        Analytics::addOutput(analytics);
        coordinator->setOutput({[this](const UserAuthInfo& info) { reports.push_back(info); }});
    }
    ~AuthFlowModelsTests() override {
        clock->advance(5);
        Analytics::reset();
    }

    template <class Model>
    std::shared_ptr<Model> top() const {
        return coordinator->stack().empty() ? nullptr
                                            : authFlowScreenModel<Model>(coordinator->stack().back());
    }
    void typeCreds(const EmailAuthCreds& creds, auto& model) {
        auto fields = model.credsVM.value();
        fields.fill(creds);
        model.credsVM = fields;
    }
    // Continues through the user-name and pronoun steps of the sign-up on top.
    void completeSignUpSteps(const std::string& name, int pronounIndex) {
        auto signUp = top<SignUpCoordinator>();
        ASSERT_TRUE(signUp);
        runAuthFlowTask(signUp->showNextStep());
        auto nameStep = std::get<std::shared_ptr<UserNameSetupViewModel>>(signUp->stack().back().model);
        nameStep->userName = name;
        runAuthFlowTask(nameStep->submit());
        auto pronounStep = std::get<std::shared_ptr<PronounsViewModel>>(signUp->stack().back().model);
        pronounStep->selectedItemIndex = pronounIndex;
        runAuthFlowTask(pronounStep->continueWithSelection());
    }

    platform::TemporaryHome home;
    platform::ManualClockScope clock;
    std::shared_ptr<AuthFlowScriptedOperations> operations = std::make_shared<AuthFlowScriptedOperations>();
    std::shared_ptr<AuthFlowElements> elements = std::make_shared<AuthFlowElements>(operations);
    std::shared_ptr<AuthCoordinator> coordinator = std::make_shared<AuthCoordinator>(elements);
    std::shared_ptr<AuthFlowEvents> analytics = std::make_shared<AuthFlowEvents>();
    std::vector<UserAuthInfo> reports;
};

TEST_F(AuthFlowModelsTests, EmailLeadsToSignUpAndTheSwitchesReplaceTheTopScreenCarryingTheFields) {
    coordinator->pop();  // nothing to pop: nothing happens
    coordinator->start();
    ASSERT_EQ(coordinator->stack().size(), 1u);
    auto welcome = top<WelcomeViewModel>();
    ASSERT_TRUE(welcome && welcome->output);
    welcome->output->onContinueWithEmail();

    auto signUp = top<SignUpEmailViewModel>();
    ASSERT_TRUE(signUp);
    EXPECT_EQ(signUp->credsVM.value().creds(), (EmailAuthCreds{"", ""}));
    typeCreds({"sam@example.org", " secret "}, *signUp);
    signUp->showSignIn();
    auto signIn = top<SignInEmailViewModel>();
    ASSERT_TRUE(signIn);
    EXPECT_EQ(coordinator->stack().size(), 2u);
    EXPECT_EQ(signIn->credsVM.value().creds(), (EmailAuthCreds{"sam@example.org", " secret "}));

    typeCreds({"sam@example.org", "other"}, *signIn);
    signIn->showSignUp();
    EXPECT_EQ(coordinator->stack().size(), 2u);
    EXPECT_EQ(top<SignUpEmailViewModel>()->credsVM.value().creds(),
              (EmailAuthCreds{"sam@example.org", "other"}));
}

TEST_F(AuthFlowModelsTests, AFinishedResetPopsAndFillsTheSignInThatOpenedItEvenWithTheFlowGone) {
    coordinator->start();
    top<WelcomeViewModel>()->output->onContinueWithEmail();
    top<SignUpEmailViewModel>()->showSignIn();
    auto signIn = top<SignInEmailViewModel>();
    typeCreds({"sam@example.org", "pw"}, *signIn);
    signIn->showResetPassword();
    auto reset = top<ResetPasswordViewModel>();
    ASSERT_TRUE(reset);
    typeCreds({"sam@other.org", "pw"}, *reset);
    runAuthFlowTask(reset->submit());
    EXPECT_EQ(top<SignInEmailViewModel>(), signIn);
    EXPECT_EQ(signIn->credsVM.value().creds(), (EmailAuthCreds{"sam@other.org", "pw"}));

    // The flow ends while the reset screen is open: the sign-in model still gets the fields back.
    signIn->showResetPassword();
    reset = top<ResetPasswordViewModel>();
    typeCreds({"late@example.org", "pw"}, *reset);
    coordinator.reset();
    runAuthFlowTask(reset->submit());
    EXPECT_EQ(signIn->credsVM.value().creds().email, "late@example.org");
}

TEST_F(AuthFlowModelsTests, EachWayInReportsItsSource) {
    coordinator->start();
    top<WelcomeViewModel>()->output->onContinueWithEmail();
    top<SignUpEmailViewModel>()->showSignIn();
    runAuthFlowTask(top<SignInEmailViewModel>()->submit());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (UserAuthInfo{"signed-in", UserAuthInfo::Source::signIn}));

    // A sign-in link counts as a sign-up, and its overlay goes before the report.
    coordinator->showOnetimeTokenAuth("single-use");
    auto token = coordinator->onetimeTokenAuth.value();
    ASSERT_TRUE(token);
    runAuthFlowTask(token->signIn());
    EXPECT_FALSE(coordinator->onetimeTokenAuth.value());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].source, UserAuthInfo::Source::signUp);
    EXPECT_EQ(std::dynamic_pointer_cast<OnetimeTokenAuthProvider>(operations->signIns.back())->creds.token,
              "single-use");

    // E-mail sign-up: the steps, then the account, reported as a sign-up.
    top<SignInEmailViewModel>()->showSignUp();
    auto signUpScreen = top<SignUpEmailViewModel>();
    typeCreds({"new@example.org", "pw"}, *signUpScreen);
    runAuthFlowTask(signUpScreen->submit());
    completeSignUpSteps("Sam", 2);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2], (UserAuthInfo{"new-user", UserAuthInfo::Source::signUp}));
    ASSERT_EQ(operations->signUps.size(), 1u);
    EXPECT_EQ(operations->signUps[0].userName, "Sam");
    EXPECT_EQ(operations->signUps[0].pronoun, QZPronoun::they);
    EXPECT_EQ(std::dynamic_pointer_cast<EmailAuthProvider>(operations->signUps[0].provider)->creds,
              (EmailAuthCreds{"new@example.org", "pw"}));
}

TEST_F(AuthFlowModelsTests, ExternalOutcomesClearTheOverlayAndGoWhereTheyShould) {
    struct Case {
        const char* name;
        std::exception_ptr failure;
        std::size_t reports;
        bool toast;
        bool signUpOnTop;
    };
    const std::vector<Case> cases{
        {"signed in", nullptr, 1, false, false},
        {"cancelled", std::make_exception_ptr(ExternalAuthError::cancelled()), 0, false, false},
        {"unknown", std::make_exception_ptr(ExternalAuthError::unknown()), 0, true, false},
        {"no connection",
         std::make_exception_ptr(platform::ErrorObject::urlError(platform::URLError::notConnectedToInternet)),
         0, true, false},
        {"no account", std::make_exception_ptr(ExternalAuthError::signUpRequired("id-token-1")), 0, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        coordinator = std::make_shared<AuthCoordinator>(elements);
        coordinator->setOutput({[this](const UserAuthInfo& info) { reports.push_back(info); }});
        coordinator->start();
        operations->signInFailure = c.failure;
        // The model is what the Google button makes, with a provider of our own.
        auto model = std::make_shared<ExternalAuthViewModel>(
            operations, std::make_shared<AuthFlowFakeExternalProvider>(ExternalAuthType::google));
        std::optional<bool> overlayDuringReport;
        coordinator->setOutput({[&](const UserAuthInfo& info) {
            reports.push_back(info);
            overlayDuringReport = bool(coordinator->externalAuth.value());
        }});
        top<WelcomeViewModel>()->output->onContinueWithGoogle();
        auto made = coordinator->externalAuth.value();
        ASSERT_TRUE(made);
        model->output = made->output;
        runAuthFlowTask(model->authenticate());
        EXPECT_FALSE(coordinator->externalAuth.value());
        EXPECT_EQ(reports.size(), c.reports);
        if (c.reports) {
            EXPECT_EQ(reports[0].source, UserAuthInfo::Source::signIn);
            EXPECT_EQ(overlayDuringReport, true);
        }
        EXPECT_EQ(bool(coordinator->errorToast.value()), c.toast);
        auto signUp = top<SignUpCoordinator>();
        EXPECT_EQ(bool(signUp), c.signUpOnTop);
        if (signUp) {
            auto provider = std::dynamic_pointer_cast<ExternalSignUpProvider>(signUp->provider());
            ASSERT_TRUE(provider);
            EXPECT_EQ(provider->type, ExternalAuthType::google);
            EXPECT_EQ(provider->firebaseToken, "id-token-1");
        }
    }
}

TEST_F(AuthFlowModelsTests, AOnetimeTokenCancelShowsTheToastOnlyWithAnError) {
    coordinator->showOnetimeTokenAuth("t1");
    coordinator->onetimeTokenAuth.value()->output->onCancel(nullptr);
    EXPECT_FALSE(coordinator->onetimeTokenAuth.value());
    EXPECT_FALSE(coordinator->errorToast.value());

    coordinator->showOnetimeTokenAuth("t2");
    coordinator->onetimeTokenAuth.value()->output->onCancel(
        std::make_exception_ptr(ExternalAuthError::unknown()));
    EXPECT_FALSE(coordinator->onetimeTokenAuth.value());
    ASSERT_TRUE(coordinator->errorToast.value());
    EXPECT_EQ(coordinator->errorToast.value()->content, "Something went wrong");
}

TEST_F(AuthFlowModelsTests, SignUpStepsKeepTheirValuesAcrossGoingBackAndRetryAFailedSignUp) {
    // Every step on the stack but nothing collected (the stack set from outside): finishing does nothing.
    auto steps = std::make_shared<SignUpCoordinator>(
        std::make_shared<ExternalSignUpProvider>(ExternalAuthType::apple, "tok"), operations, elements);
    steps->setStack({SignUpStepScreen(std::make_shared<PronounsViewModel>(QZPronoun::he)),
                     SignUpStepScreen(std::make_shared<PronounsViewModel>(QZPronoun::he))});
    runAuthFlowTask(steps->showNextStep());
    EXPECT_TRUE(operations->signUps.empty());
    EXPECT_FALSE(steps->errorToast.value());

    steps = std::make_shared<SignUpCoordinator>(
        std::make_shared<ExternalSignUpProvider>(ExternalAuthType::apple, "tok"), operations, elements);
    std::vector<UserAuthenticationData> finished;
    steps->output = SignUpCoordinator::Output{[&](UserAuthenticationData data) -> platform::Task<void> {
        finished.push_back(data);
        co_return;
    }};
    runAuthFlowTask(steps->showNextStep());
    auto name = std::get<std::shared_ptr<UserNameSetupViewModel>>(steps->stack().back().model);
    EXPECT_EQ(name->userName.value(), "");
    name->userName = " Sam ";
    runAuthFlowTask(name->submit());
    EXPECT_EQ(operations->validated.back(),
              (std::map<UserCredsType, std::string>{{UserCredsType::name, " Sam "}}));
    auto pronouns = std::get<std::shared_ptr<PronounsViewModel>>(steps->stack().back().model);
    EXPECT_EQ(pronouns->selectedItemIndex.value(), 1);  // he
    pronouns->selectedItemIndex = 0;                    // she
    operations->signUpFailure =
        std::make_exception_ptr(platform::ErrorObject::urlError(platform::URLError::notConnectedToInternet));
    runAuthFlowTask(pronouns->continueWithSelection());
    ASSERT_EQ(operations->signUps.size(), 1u);
    ASSERT_TRUE(steps->errorToast.value());
    EXPECT_EQ(steps->errorToast.value()->content, "Please check your internet connection and try again");
    EXPECT_EQ(steps->stack().size(), 2u);
    EXPECT_TRUE(finished.empty());

    // Back to the name: the rebuilt steps start from what was given before.
    steps->pop();
    steps->pop();
    runAuthFlowTask(steps->showNextStep());
    name = std::get<std::shared_ptr<UserNameSetupViewModel>>(steps->stack().back().model);
    EXPECT_EQ(name->userName.value(), " Sam ");
    runAuthFlowTask(name->submit());
    pronouns = std::get<std::shared_ptr<PronounsViewModel>>(steps->stack().back().model);
    EXPECT_EQ(pronouns->selectedPronoun(), QZPronoun::she);

    runAuthFlowTask(pronouns->continueWithSelection());
    ASSERT_EQ(operations->signUps.size(), 2u);
    EXPECT_EQ(operations->signUps[1].userName, " Sam ");
    EXPECT_EQ(operations->signUps[1].pronoun, QZPronoun::she);
    ASSERT_EQ(finished.size(), 1u);
    const auto* accountSet = analytics->last("User account set");
    ASSERT_TRUE(accountSet);
    EXPECT_EQ(accountSet->properties.at("auth"), AnalyticsValue("apple"));
    EXPECT_EQ(accountSet->properties.at("first name"), AnalyticsValue(" Sam "));
    ASSERT_TRUE(analytics->last("Pronoun set"));
    EXPECT_EQ(analytics->last("Pronoun set")->properties.at("pronoun"), AnalyticsValue("she"));
}

TEST_F(AuthFlowModelsTests, TheAuthPropertyNamesTheWayTheAccountWasMade) {
    EXPECT_EQ(authAnalyticsName(UserAuthenticationData::Firebase{ExternalAuthType::apple}), "apple");
    EXPECT_EQ(authAnalyticsName(UserAuthenticationData::Firebase{ExternalAuthType::google}), "google");
    EXPECT_EQ(authAnalyticsName(UserAuthenticationData::Basic{}), "email");
    EXPECT_EQ(authAnalyticsName(UserAuthenticationData::Token{}), "token");
}

TEST_F(AuthFlowModelsTests, AUserNameRefusalGoesUnderTheFieldOrIntoAToast) {
    struct Case {
        const char* name;
        std::exception_ptr failure;
        std::optional<std::string> reason;
        std::optional<std::string> toast;
        bool reported;
    };
    const std::vector<Case> cases{
        {"name reason",
         std::make_exception_ptr(UserCredsError("too short", {{UserCredsType::name, "Too short"}})),
         "Too short", std::nullopt, true},
        {"other field only",
         std::make_exception_ptr(UserCredsError(std::nullopt, {{UserCredsType::email, "Taken"}})),
         std::nullopt, "Something went wrong", true},
        {"no connection",
         std::make_exception_ptr(platform::ErrorObject::urlError(platform::URLError::notConnectedToInternet)),
         std::nullopt, "Please check your internet connection and try again", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto steps = std::make_shared<SignUpCoordinator>(
            std::make_shared<EmailAuthProvider>(EmailAuthCreds{"a@b.c", "p"}), operations, elements);
        runAuthFlowTask(steps->showNextStep());
        auto name = std::get<std::shared_ptr<UserNameSetupViewModel>>(steps->stack().back().model);
        name->userName = "S";
        operations->validationFailure = c.failure;
        analytics->events.clear();
        runAuthFlowTask(name->submit());
        EXPECT_EQ(name->validationError.value(), c.reason);
        EXPECT_EQ(name->errorToast.value() ? std::optional(name->errorToast.value()->content) : std::nullopt,
                  c.toast);
        EXPECT_EQ(steps->stack().size(), 1u);
        const auto* event = analytics->last("Sign-up error");
        EXPECT_EQ(bool(event), c.reported);
        // The technical message goes along when there is one; without, no property at all.
        if (event) {
            EXPECT_EQ(event->properties.count("error"), std::string(c.name) == "name reason" ? 1u : 0u);
        }
    }
}

TEST_F(AuthFlowModelsTests, PronounStepsOpenOnTheGivenChoiceOrTheFirst) {
    const std::vector<std::pair<QZPronoun, int>> table{{QZPronoun::she, 0},
                                                       {QZPronoun::he, 1},
                                                       {QZPronoun::they, 2},
                                                       {QZPronoun::unknown, 0},
                                                       {QZPronoun(7), 0}};
    for (const auto& [pronoun, index] : table) {
        PronounsViewModel model(pronoun);
        EXPECT_EQ(model.selectedItemIndex.value(), index) << int(pronoun);
        EXPECT_EQ(model.pronounTitles(), (std::vector<std::string>{"She / Her", "He / Him", "They / Them"}));
    }
}

// Remote values for the experiments, counting the reads of each key.
struct AuthFlowRemoteValues final : RemoteConfigReading {
    std::optional<bool> boolValue(const std::string& key) const override {
        ++reads[key];
        auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<std::string> stringValue(const std::string&) const override { return std::nullopt; }
    std::map<std::string, bool> values;
    mutable std::map<std::string, int> reads;
};

TEST_F(AuthFlowModelsTests, TheLanguagePickerNeedsTheFeatureBeforeTheExperimentIsRead) {
    auto remote = std::make_shared<AuthFlowRemoteValues>();
    auto experiments = std::make_shared<ExperimentsService>(remote);
    auto languages = std::make_shared<LanguageService>(authFlowDefaults());
    FeatureAvailabilityService::Rule open;
    const auto makeModel = [&](std::map<AppFeature, FeatureAvailabilityService::Rule> rules) {
        return std::make_shared<WelcomeViewModel>(
            std::make_shared<FeatureAvailabilityService>(experiments, languages, std::move(rules)), languages,
            experiments, std::make_shared<AuthAnalyticsEventsFactory>(nullptr));
    };
    const std::string switchKey(
        platform::rawValue(ExperimentsService::ExperimentFeature::localizationSwitch));

    remote->values[switchKey] = true;
    EXPECT_FALSE(makeModel({})->availableLanguages());
    EXPECT_EQ(remote->reads[switchKey], 0);

    auto model = makeModel({{AppFeature::localization, open}});
    EXPECT_EQ(model->availableLanguages(), (std::vector<Language>{Language::english, Language::japanese}));
    remote->values[switchKey] = false;
    EXPECT_FALSE(model->availableLanguages());

    // Every appearance reports; from the first on the model follows the service's language.
    model->onAppear();
    model->onAppear();
    std::size_t opened = 0;
    for (const auto& event : analytics->events) opened += event.name == "Welcome screen opened";
    EXPECT_EQ(opened, 2u);
    EXPECT_EQ(analytics->last("Welcome screen opened")->properties.at("remote config loaded"),
              AnalyticsValue(false));
    model->chooseLanguage(Language::japanese);
    EXPECT_EQ(model->currentLanguage.value(), Language::japanese);
    ASSERT_TRUE(model->languageSetAlert.value());
    model->languageSetAlert.value()->actions.at(0).action();
    EXPECT_FALSE(model->languageSetAlert.value());
    languages->setLanguage(Language::english);
    EXPECT_EQ(model->currentLanguage.value(), Language::english);
}

}  // namespace

namespace {

// The signed-out flow on screen, driven as a person would: taps, typing and return, on the manual
// clock.
class AuthFlowScreenTests : public AuthFlowModelsTests {
protected:
    AuthFlowScreenTests() {
        host = std::make_unique<platform::ui::ViewHost>(window, coordinator->view());
        driver = std::make_unique<platform::ui::TestDriver>(*host);
        driver->advance(1);
    }
    ~AuthFlowScreenTests() override {
        driver.reset();
        host.reset();
        // What the screens left waiting (a toast's hiding, a cancelled focus wait) ends now.
        clock->advance(5);
    }

    std::string focusedText() const {
        const auto* input = driver->focusedInput();
        return input ? input->editor.text() : "<none>";
    }
    bool fieldIsFocused() const { return driver->focusedInput() != nullptr; }
    // Taps, then lets the form's waits and the screen change run.
    void tapAndWait(std::string_view identifier) {
        ASSERT_TRUE(driver->exists(identifier)) << identifier;
        driver->tap(identifier);
        driver->advance(1.5);
    }
    platform::gfx::Color pixel(double x, double y) { return window.render().pixel(int(x * 3), int(y * 3)); }

    platform::ui::Window window;
    std::unique_ptr<platform::ui::ViewHost> host;
    std::unique_ptr<platform::ui::TestDriver> driver;
};

TEST_F(AuthFlowScreenTests, ANewUserSignsUpByEmailThroughNameAndPronouns) {
    // The welcome screen, collapsed: Apple and "Other options".
    ASSERT_EQ(coordinator->stack().size(), 1u);
    EXPECT_TRUE(driver->exists("welcome.apple"));
    EXPECT_FALSE(driver->exists("welcome.email"));
    tapAndWait("welcome.otherOptions");
    EXPECT_TRUE(driver->exists("welcome.google"));
    tapAndWait("welcome.email");
    ASSERT_TRUE(driver->exists("signUpEmailScreen"));

    // Continue stays off until both fields hold text.
    driver->tap("authForm.submit");
    driver->advance(1);
    EXPECT_TRUE(operations->validated.empty());
    // The e-mail field has the keyboard; return moves it to the password.
    EXPECT_EQ(focusedText(), "");
    ASSERT_TRUE(driver->typeText("sam@example.org"));
    driver->submit();
    driver->advance(0.1);
    ASSERT_NE(driver->focusedInput(), nullptr);
    EXPECT_EQ(driver->focusedInput()->kind(), platform::ui::TextInput::Kind::secure);
    driver->tap("authForm.submit");
    driver->advance(1);
    EXPECT_TRUE(operations->validated.empty());
    ASSERT_TRUE(driver->typeText(" pass word "));
    tapAndWait("authForm.submit");
    ASSERT_EQ(operations->validated.size(), 1u);
    EXPECT_EQ(operations->validated[0],
              (std::map<UserCredsType, std::string>{{UserCredsType::email, "sam@example.org"},
                                                    {UserCredsType::password, " pass word "}}));

    // "Your name", with the keyboard up; Continue only with a name.
    ASSERT_TRUE(driver->exists("userNameScreen"));
    EXPECT_TRUE(fieldIsFocused());
    ASSERT_TRUE(driver->typeText("Sam"));
    tapAndWait("userName.continue");

    // "Your pronouns" opens on "He / Him"; the choice made goes with the account.
    ASSERT_TRUE(driver->exists("pronounsScreen"));
    EXPECT_TRUE(driver->findText("He / Him"));
    tapAndWait("pronoun.0");
    tapAndWait("pronouns.createAccount");
    ASSERT_EQ(operations->signUps.size(), 1u);
    EXPECT_EQ(operations->signUps[0].userName, "Sam");
    EXPECT_EQ(operations->signUps[0].pronoun, QZPronoun::she);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (UserAuthInfo{"new-user", UserAuthInfo::Source::signUp}));
}

TEST_F(AuthFlowScreenTests, RefusedFieldsShowTheirReasonAndGetTheKeyboardAndSwitchingKeepsTheFields) {
    top<WelcomeViewModel>()->output->onContinueWithEmail();
    driver->advance(1.5);
    ASSERT_TRUE(driver->typeText("sam@example.org"));
    driver->submit();
    ASSERT_TRUE(driver->typeText("short"));
    operations->validationFailure =
        std::make_exception_ptr(UserCredsError(std::nullopt, {{UserCredsType::password, "Too short"}}));
    tapAndWait("authForm.submit");
    ASSERT_TRUE(driver->exists("authField.password.error"));
    EXPECT_EQ(platform::ui::TestDriver::text(*driver->find("authField.password.error")), "Too short");
    ASSERT_NE(driver->focusedInput(), nullptr);
    EXPECT_EQ(driver->focusedInput()->kind(), platform::ui::TextInput::Kind::secure);
    // The reason is drawn in red under the password box.
    const auto reasonFrame = driver->frame("authField.password.error");
    bool red = false;
    for (double x = reasonFrame.minX(); x < reasonFrame.maxX() && !red; x += 1) {
        const auto c = pixel(x, reasonFrame.midY());
        red = c.r > 0.8 && c.g < 0.45 && c.b < 0.45;
    }
    EXPECT_TRUE(red);
    window.render().writePNG(::testing::TempDir() + "auth_field_error.png");
    // The gradient behind the e-mail screens: lighter blue at the top than at the bottom.
    EXPECT_GT(pixel(5, 5).b, pixel(5, 839).b);

    // The first keystroke takes the reason away.
    ASSERT_TRUE(driver->typeText("!"));
    driver->advance(0.5);
    EXPECT_FALSE(driver->exists("authField.password.error"));

    tapAndWait("signUp.logIn");
    ASSERT_TRUE(driver->exists("signInEmailScreen"));
    EXPECT_EQ(top<SignInEmailViewModel>()->credsVM.value().creds(),
              (EmailAuthCreds{"sam@example.org", "short!"}));
    EXPECT_EQ(coordinator->stack().size(), 2u);
}

}  // namespace

namespace {

TEST_F(AuthFlowScreenTests, AFailedSignInLinkOffersTryAgainAndThenEmailOverTheWelcomeScreen) {
    operations->signInFailure = std::make_exception_ptr(ExternalAuthError::unknown());
    coordinator->showOnetimeTokenAuth("used-token");
    driver->advance(1);
    // Tried at once, without a tap; the failure brings the alert over the dimmed layer.
    EXPECT_EQ(operations->signIns.size(), 1u);
    ASSERT_TRUE(driver->exists("onetimeTokenOverlay"));
    ASSERT_TRUE(driver->findText("Try again"));
    // The dimmed layer covers the welcome screen: its middle is dark.
    EXPECT_LT(pixel(195, 200).b, 0.45);
    window.render().writePNG(::testing::TempDir() + "auth_token_alert.png");

    driver->tapText("Try again");
    driver->advance(1);
    EXPECT_EQ(operations->signIns.size(), 2u);
    ASSERT_TRUE(driver->findText("Log in with email"));
    driver->tapText("Log in with email");
    driver->advance(1);
    EXPECT_FALSE(driver->exists("onetimeTokenOverlay"));
    EXPECT_FALSE(coordinator->onetimeTokenAuth.value());
    EXPECT_TRUE(driver->findText("Something went wrong"));
    EXPECT_TRUE(reports.empty());
    // The toast goes after its 3 seconds; the welcome screen is usable again.
    driver->advance(4);
    ASSERT_TRUE(coordinator->errorToast.value());
    EXPECT_FALSE(coordinator->errorToast.value()->shouldPresent.value());
    const bool tapped = driver->tap("welcome.otherOptions");
    driver->advance(1.5);
    // A toast that has gone must not keep the screen below from being touched.
    EXPECT_TRUE(tapped);
    EXPECT_TRUE(driver->exists("welcome.email"));
}

}  // namespace

namespace {

TEST_F(AuthFlowScreenTests, TheWelcomeScreenOffersApplePrimaryUntilOtherOptionsMakesThreeEqualChoices) {
    // Collapsed: the light primary Apple button.
    const auto apple = driver->frame("welcome.apple");
    const auto light = pixel(apple.midX(), apple.minY() + 8);
    EXPECT_GT(light.r, 0.8);
    EXPECT_GT(light.g, 0.8);
    // Expanded: Apple, Google and e-mail, one under the other, and no "Other options".
    tapAndWait("welcome.otherOptions");
    EXPECT_FALSE(driver->exists("welcome.otherOptions"));
    EXPECT_LT(driver->frame("welcome.apple").maxY(), driver->frame("welcome.google").minY());
    EXPECT_LT(driver->frame("welcome.google").maxY(), driver->frame("welcome.email").minY());
}

TEST_F(AuthFlowScreenTests, TheWelcomeScreenShowsItsClipUnderTheGradientWithTheLogoBothWays) {
    const auto near = [](platform::gfx::Color a, std::uint32_t rgb) {
        const auto b = platform::gfx::Color::hex(rgb);
        return std::abs(a.r - b.r) < 0.05 && std::abs(a.g - b.g) < 0.05 && std::abs(a.b - b.b) < 0.05;
    };
    for (const bool expanded : {false, true}) {
        SCOPED_TRACE(expanded ? "expanded" : "collapsed");
        if (expanded) tapAndWait("welcome.otherOptions");
        const auto image = window.render();
        image.writePNG(::testing::TempDir() + (expanded ? "welcome_expanded.png" : "welcome_collapsed.png"));
        // The clip's first picture (and its still) in the top corner: night blue, the gradient clear there.
        EXPECT_TRUE(near(pixel(3, 3), 0x2a1f5c))
            << pixel(3, 3).r << " " << pixel(3, 3).g << " " << pixel(3, 3).b;
        // The gradient's full colour at the bottom edge, beside the terms line.
        EXPECT_TRUE(near(pixel(3, 842), 0x203378));
        // The logo's white centre, 16 points under the top of its block.
        const auto logo = driver->frame("welcome.logo");
        const auto dot = pixel(logo.midX(), logo.minY() + 16 + 42);
        EXPECT_GT(dot.r + dot.g + dot.b, 2.8);
        // Apple is the light primary choice only while the list is collapsed.
        const auto apple = driver->frame("welcome.apple");
        const auto fill = pixel(apple.midX() - apple.width() * 0.4, apple.midY());
        EXPECT_EQ(fill.r > 0.8 && fill.g > 0.8, !expanded);
        EXPECT_EQ(driver->exists("welcome.email"), expanded);
    }
    // The clip plays while the application is active: the lights move on.
    const bool wasActive =
        platform::ui::UIApplication::shared().applicationState() == platform::ui::UIApplicationState::active;
    platform::ui::UIApplication::shared().becomeActive();
    const auto lights = [&] {
        std::vector<platform::gfx::Color> colours;
        for (const double y : {150.0, 250.0, 350.0}) colours.push_back(pixel(100, y));
        return colours;
    };
    const auto before = lights();
    bool moved = false;
    for (int step = 0; step < 40 && !moved; ++step) {
        driver->advance(0.5);
        platform::RunLoop::main()->runUntil([] { return false; }, 0.02);
        const auto now = lights();
        for (std::size_t i = 0; i < now.size(); ++i)
            moved = moved || std::abs(now[i].r - before[i].r) + std::abs(now[i].b - before[i].b) > 0.04;
    }
    EXPECT_TRUE(moved) << "the welcome clip stands still";
    if (!wasActive) platform::ui::UIApplication::shared().resignActive();
}

TEST_F(AuthFlowScreenTests, ARefusedNameShowsItsReasonInRedUnderTheField) {
    top<WelcomeViewModel>()->output->onContinueWithEmail();
    driver->advance(1.5);
    ASSERT_TRUE(driver->typeText("sam@example.org"));
    driver->submit();
    ASSERT_TRUE(driver->typeText("a password"));
    tapAndWait("authForm.submit");
    ASSERT_TRUE(driver->exists("userNameScreen"));
    ASSERT_TRUE(driver->typeText("S"));
    operations->validationFailure =
        std::make_exception_ptr(UserCredsError("too short", {{UserCredsType::name, "Too short"}}));
    tapAndWait("userName.continue");
    ASSERT_TRUE(driver->exists("userName.error"));
    EXPECT_TRUE(driver->exists("userNameScreen")) << "the step stays";
    const auto image = window.render();
    image.writePNG(::testing::TempDir() + "auth_name_error.png");
    const auto reason = driver->frame("userName.error");
    bool red = false;
    for (double x = reason.minX(); x < reason.maxX() && !red; x += 1) {
        const auto c = pixel(x, reason.midY());
        red = c.r > 0.8 && c.g < 0.45 && c.b < 0.45;
    }
    EXPECT_TRUE(red);
}

}  // namespace
