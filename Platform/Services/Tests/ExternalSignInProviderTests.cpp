#include <Services/ExternalSignInProvider.h>

#include <gtest/gtest.h>

using namespace platform;
using platform::services::ExternalSignInProvider;

namespace {

TEST(ExternalSignInProviderTests, ItsRedirectEndsTheWaitingSignInAndNothingElseIsItsOwn) {
    struct Case {
        const char* url;
        bool taken;
        std::optional<std::string> code;
        std::optional<std::string> error;
    };
    for (const auto& c : {
             Case{"com.example.signin:/oauth?code=4%2F0Ab&state=s", true, "4/0Ab", std::nullopt},
             Case{"COM.Example.SignIn:/oauth?code=c1", true, "c1", std::nullopt},
             Case{"com.example.signin:/oauth?error=access_denied&code=c2", true, std::nullopt,
                  "access_denied"},
             Case{"com.example.signin:/oauth", true, std::nullopt, "no answer"},
             Case{"mirevan://login?code=c3", false, std::nullopt, std::nullopt},
             Case{"https://com.example.signin/oauth?code=c4", false, std::nullopt, std::nullopt},
         }) {
        SCOPED_TRACE(c.url);
        ExternalSignInProvider provider("com.example.signin");
        std::vector<ExternalSignInProvider::Outcome> outcomes;
        provider.signIn([&](ExternalSignInProvider::Outcome outcome) { outcomes.push_back(outcome); });
        EXPECT_EQ(provider.handle(*URL::parse(c.url)), c.taken);
        if (!c.taken) {
            EXPECT_TRUE(outcomes.empty());
            EXPECT_TRUE(provider.isSigningIn());
            continue;
        }
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].code, c.code);
        EXPECT_EQ(outcomes[0].error, c.error);
        EXPECT_FALSE(provider.isSigningIn());
        EXPECT_TRUE(provider.handle(*URL::parse(c.url))) << "a late redirect is still the provider's";
        EXPECT_EQ(outcomes.size(), 1u);
    }
}

TEST(ExternalSignInProviderTests, ANewSignInCancelsTheOneStillWaiting) {
    ExternalSignInProvider provider("com.example.signin");
    std::vector<std::string> ends;
    provider.signIn(
        [&](auto outcome) { ends.push_back("first " + outcome.error.value_or(outcome.code.value_or(""))); });
    provider.signIn([&](auto outcome) { ends.push_back("second " + outcome.code.value_or("")); });
    provider.handle(*URL::parse("com.example.signin:/oauth?code=c"));
    EXPECT_EQ(ends, (std::vector<std::string>{"first cancelled", "second c"}));
}

}  // namespace
