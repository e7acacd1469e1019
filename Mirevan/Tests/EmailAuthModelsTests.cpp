#include <Mirevan/GeneralEntities/Auth/SignInEmailViewModel.h>
#include <Mirevan/GeneralEntities/Auth/SignUpEmailViewModel.h>

#include <Analytics/Analytics.h>
#include <Analytics/AnalyticsOutput.h>
#include <Core/ErrorObject.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace mirevan;

// Answers every request with the outcome set, and keeps what it was asked.
class ScriptedAuth final : public AuthInteracting, public UserCredsValidating {
public:
    platform::Task<UserAuthenticationData> signIn(std::shared_ptr<SignInProviding> provider) override {
        signedInWith = std::dynamic_pointer_cast<EmailAuthProvider>(provider)->creds;
        if (failure) std::rethrow_exception(failure);
        co_return UserAuthenticationData{Identifier<User>("u1"), UserAuthenticationData::Basic{}, "t"};
    }
    platform::Task<std::string> recoverPassword(std::string) override { co_return ""; }
    platform::Task<UserAuthenticationData> signUp(std::shared_ptr<SignUpProviding>, std::string,
                                                  QZPronoun) override {
        co_return UserAuthenticationData{};
    }
    platform::Task<void> validate(std::map<UserCredsType, std::string> fields) override {
        checked = fields;
        if (failure) std::rethrow_exception(failure);
        co_return;
    }

    std::exception_ptr failure;
    std::optional<EmailAuthCreds> signedInWith;
    std::optional<std::map<UserCredsType, std::string>> checked;
};

struct EmailModelsAnalytics final : AnalyticsOutput {
    void track(const AnalyticsEvent& event) override { names.push_back(event.name); }
    void setUserProperties(const std::map<std::string, std::optional<std::string>>&) override {}
    void identify(const std::optional<std::string>&) override {}
    std::vector<std::string> names;
};

template <class T>
void finish(platform::Task<T> task) {
    task.start(platform::DispatchQueue::main());
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return task.isDone(); }, 10.0));
}

class EmailAuthModelsTests : public ::testing::Test {
protected:
    EmailAuthModelsTests() {
        Analytics::reset();
        Analytics::addOutput(analytics);
    }
    ~EmailAuthModelsTests() override { Analytics::reset(); }

    platform::ManualClockScope clock;
    std::shared_ptr<ScriptedAuth> auth = std::make_shared<ScriptedAuth>();
    std::shared_ptr<EmailModelsAnalytics> analytics = std::make_shared<EmailModelsAnalytics>();
};

TEST_F(EmailAuthModelsTests, TheEmailIsTrimmedAndThePasswordSentAsTyped) {
    SignInEmailViewModel signIn(auth);
    std::optional<UserAuthenticationData> finished;
    signIn.output = SignInEmailViewModel::Output{[&](UserAuthenticationData data) -> platform::Task<void> {
                                                     finished = data;
                                                     co_return;
                                                 },
                                                 {},
                                                 {}};
    auto fields = signIn.credsVM.value();
    fields.fill({"  sam@example.org\n", " pass word "});
    signIn.credsVM = fields;
    finish(signIn.submit());
    EXPECT_EQ(auth->signedInWith, (EmailAuthCreds{"sam@example.org", " pass word "}));
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->userID.rawValue, "u1");

    SignUpEmailViewModel signUp(auth);
    std::optional<EmailAuthCreds> handedOn;
    signUp.output = SignUpEmailViewModel::Output{[&](EmailAuthCreds creds) { handedOn = creds; }, {}};
    signUp.credsVM = fields;
    finish(signUp.submit());
    EXPECT_EQ(auth->checked,
              (std::map<UserCredsType, std::string>{{UserCredsType::email, "sam@example.org"},
                                                    {UserCredsType::password, " pass word "}}));
    EXPECT_EQ(handedOn, (EmailAuthCreds{"sam@example.org", " pass word "}));
}

TEST_F(EmailAuthModelsTests, FieldReasonsGoUnderTheirFieldsAndOtherErrorsBecomeATopToast) {
    SignInEmailViewModel signIn(auth);
    auth->failure = std::make_exception_ptr(UserCredsError(
        std::nullopt,
        {{UserCredsType::email, "Please enter correct email"}, {UserCredsType::name, "ignored"}}));
    finish(signIn.submit());
    EXPECT_EQ(signIn.credsVM.value().email.errorText,
              std::optional<std::string>("Please enter correct email"));
    EXPECT_FALSE(signIn.credsVM.value().password.errorText);
    EXPECT_FALSE(signIn.errorToast.value());

    SignUpEmailViewModel signUp(auth);
    auth->failure =
        std::make_exception_ptr(platform::ErrorObject::urlError(platform::URLError::notConnectedToInternet));
    finish(signUp.submit());
    const auto toast = signUp.errorToast.value();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->content, "Please check your internet connection and try again");
    EXPECT_EQ(toast->position, ToastPosition::top);
    EXPECT_EQ(std::get<ToastDuration::Temporary>(toast->duration.value).seconds, 3);
    EXPECT_FALSE(signUp.credsVM.value().email.errorText);
}

TEST_F(EmailAuthModelsTests, NavigationPassesTheFieldsAndScreensReportOnce) {
    SignInEmailViewModel signIn(auth);
    signIn.showSignUp();  // no output: nothing
    std::vector<EmailAuthCreds> signUps;
    signIn.output =
        SignInEmailViewModel::Output{{}, {}, [&](EmailAuthCreds creds) { signUps.push_back(creds); }};
    signIn.showSignUp();
    EXPECT_EQ(signUps, (std::vector<EmailAuthCreds>{{"", ""}}));

    signIn.analyticsScreenOpened();
    signIn.analyticsScreenOpened();
    SignUpEmailViewModel signUp(auth);
    signUp.analyticsScreenOpened();
    EXPECT_EQ(analytics->names, (std::vector<std::string>{"Sign-in screen opened", "Sign-up screen opened"}));
    EXPECT_EQ(signUp.credsVM.value().password.type, DesignSystem::Components::TextFieldType::newPassword);
}

}  // namespace
