#include <Mirevan/GeneralEntities/Auth/OnetimeTokenAuthProvider.h>
#include <Mirevan/GeneralEntities/Auth/OnetimeTokenAuthViewModel.h>
#include <Mirevan/GeneralEntities/Auth/ResetPasswordViewModel.h>

#include <Core/ErrorObject.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace mirevan;

// Answers each request with the next scripted outcome: an error, or success.
class ScriptedRecovery final : public AuthInteracting {
public:
    platform::Task<UserAuthenticationData> signIn(std::shared_ptr<SignInProviding>) override {
        ++signIns;
        auto outcome = next();
        if (outcome) std::rethrow_exception(outcome);
        co_return UserAuthenticationData{Identifier<User>("u1"), UserAuthenticationData::Token{}, "t"};
    }
    platform::Task<std::string> recoverPassword(std::string email) override {
        askedFor.push_back(email);
        auto outcome = next();
        if (outcome) std::rethrow_exception(outcome);
        co_return "We sent a sign-in link to " + email + ".";
    }
    platform::Task<UserAuthenticationData> signUp(std::shared_ptr<SignUpProviding>, std::string,
                                                  QZPronoun) override {
        co_return UserAuthenticationData{};
    }

    std::deque<std::exception_ptr> outcomes;
    std::vector<std::string> askedFor;
    int signIns = 0;

private:
    std::exception_ptr next() {
        if (outcomes.empty()) return nullptr;
        auto outcome = outcomes.front();
        outcomes.pop_front();
        return outcome;
    }
};

class ResetAndTokenModelsTests : public ::testing::Test {
protected:
    template <class T>
    platform::Task<T> started(platform::Task<T> task) {
        task.start(platform::DispatchQueue::main());
        platform::RunLoop::main()->runUntil([] { return false; }, 0.02);
        return task;
    }
    void settle() {
        platform::RunLoop::main()->runUntil([] { return false; }, 0.02);
    }

    platform::ManualClockScope clock;
    std::shared_ptr<ScriptedRecovery> auth = std::make_shared<ScriptedRecovery>();
};

TEST_F(ResetAndTokenModelsTests,
       AResetShowsTheTextAtTheBottomThenHandsTheCredentialsBackAFifthOfASecondLater) {
    ResetPasswordViewModel reset(auth);
    std::optional<EmailAuthCreds> handedBack;
    reset.output = ResetPasswordViewModel::Output{[&](EmailAuthCreds creds) { handedBack = creds; }};
    auto fields = reset.credsVM.value();
    fields.fill({"   ", " typed pass "});
    reset.credsVM = fields;
    EXPECT_FALSE(reset.isSubmitEnabled());
    fields.email.input = " alex@example.org ";
    reset.credsVM = fields;
    EXPECT_TRUE(reset.isSubmitEnabled());

    auto submitting = started(reset.submit());
    EXPECT_EQ(auth->askedFor, std::vector<std::string>{"alex@example.org"});
    const auto toast = reset.messageToast.value();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->content, "We sent a sign-in link to alex@example.org.");
    EXPECT_EQ(toast->position, ToastPosition::bottom);
    EXPECT_EQ(std::get<ToastDuration::Temporary>(toast->duration.value).seconds, 3);
    EXPECT_FALSE(handedBack);

    clock->advance(0.19);
    settle();
    EXPECT_FALSE(handedBack);
    clock->advance(0.01);
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return submitting.isDone(); }, 5.0));
    EXPECT_EQ(handedBack, (EmailAuthCreds{"alex@example.org", " typed pass "}));
}

TEST_F(ResetAndTokenModelsTests, AUsedTokenAlertsAndOffersTryAgainThenEmail) {
    auto model = std::make_shared<OnetimeTokenAuthViewModel>(
        auth, std::make_shared<OnetimeTokenAuthProvider>(OnetimeTokenCreds{"used"}, AuthClientFacts{}));
    std::optional<std::exception_ptr> cancelledWith;
    int finishes = 0;
    model->output =
        OnetimeTokenAuthViewModel::Output{[&](UserAuthenticationData) -> platform::Task<void> {
                                              ++finishes;
                                              co_return;
                                          },
                                          [&](std::exception_ptr error) { cancelledWith = error; }};
    const auto refused = std::make_exception_ptr(platform::ErrorObject::urlError(-1011));
    auth->outcomes = {refused, refused};
    auto firstAttempt = started(model->signIn());
    auto alert = model->alertVM.value();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, std::optional<std::string>("Something went wrong"));
    ASSERT_EQ(alert->actions.size(), 2u);
    EXPECT_EQ(alert->actions[0].title, "Try again");
    EXPECT_EQ(alert->actions[0].style, AlertVM::ActionStyle::primary);
    EXPECT_EQ(alert->actions[1].title, "Log in with email");
    EXPECT_EQ(alert->actions[1].style, AlertVM::ActionStyle::cancel);

    // Try again takes the alert away before the second attempt, which fails anew.
    alert->actions[0].action();
    settle();
    EXPECT_EQ(auth->signIns, 2);
    const auto second = model->alertVM.value();
    ASSERT_TRUE(second);
    EXPECT_NE(second->id, alert->id);

    second->actions[1].action();
    ASSERT_TRUE(cancelledWith);
    EXPECT_EQ(*cancelledWith, refused);
    EXPECT_EQ(finishes, 0);

    // Once the model is gone its alert's actions do nothing.
    const auto actions = second->actions;
    model.reset();
    actions[0].action();
    settle();
    EXPECT_EQ(auth->signIns, 2);
}

}  // namespace
