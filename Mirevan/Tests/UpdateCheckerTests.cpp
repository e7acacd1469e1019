#include <Mirevan/GeneralEntities/Routing/ApplicationRouter.h>
#include <Mirevan/GeneralEntities/UpdateChecker/UpdateChecker.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Services/Application/AppConfiguration.h>
#include <Mirevan/Services/Application/AppStateObserver.h>
#include <Mirevan/Services/Session/QZSettingsService.h>

#include <BackendTesting/BackendFixture.h>

#include <gtest/gtest.h>

#include <atomic>

#include <memory>
#include <string>
#include <vector>

using namespace mirevan;

namespace {

class UpdateCheckerTests : public BackendFixture {
protected:
    UpdateCheckerTests() {
        QZHTTPClient::Dependencies dependencies;
        dependencies.session = {[] { return std::string("user-1"); },
                                [] { return std::string("token"); },
                                [] { return std::string("device-1"); },
                                [] {},
                                nullptr,
                                std::string()};
        dependencies.baseURL = [this] { return *platform::URL::parse(server.apiURL()); };
        dependencies.unityContentVersion = [] { return std::string("1"); };
        httpClient = std::make_shared<QZHTTPClient>(dependencies);
        router->output = ApplicationRouter::Output{
            [](const platform::URL&) {}, [](const MailModel&) {},
            [this](std::shared_ptr<AlertVM> alert) { alerts.push_back(std::move(alert)); },
            [this] { ++hides; }};
        router->openExternalURL = [this](const platform::URL& url) {
            opened.push_back(url.absoluteString());
        };
        appState->appDidBecomeActive();
        checker = UpdateChecker::make(router, settings, httpClient, appState);
    }

    // The server records a request before its handler runs: a test that swaps the answer waits for
    // `answered` (counted on the server's thread), not for the request to be recorded.
    void answer(backend::Response response) {
        server.handlers().on("POST", "client_version_check/",
                             [response, answered = answered](const backend::Request&) {
                                 ++*answered;
                                 return response;
                             });
    }

    // Checks and waits until the answer has shown an alert.
    void checkUntilAlert() {
        const auto before = alerts.size();
        checker->check();
        ASSERT_TRUE(waitFor([&] { return alerts.size() > before; }));
    }

    void returnFromBackground() {
        appState->appWillResignActive();
        appState->appDidEnterBackground();
        appState->appDidBecomeActive();
    }

    std::shared_ptr<ApplicationRouter> router = std::make_shared<ApplicationRouter>();
    std::shared_ptr<QZSettingsService> settings = std::make_shared<QZSettingsService>();
    std::shared_ptr<AppStateObserver> appState = std::make_shared<AppStateObserver>();
    std::shared_ptr<QZHTTPClient> httpClient;
    std::shared_ptr<UpdateChecker> checker;
    std::vector<std::shared_ptr<AlertVM>> alerts;
    std::vector<std::string> opened;
    int hides = 0;
    std::shared_ptr<std::atomic<int>> answered = std::make_shared<std::atomic<int>>(0);
};

std::vector<AlertVM::ActionStyle> stylesOf(const AlertVM& alert) {
    std::vector<AlertVM::ActionStyle> styles;
    for (const auto& action : alert.actions) styles.push_back(action.style);
    return styles;
}

}  // namespace

TEST_F(UpdateCheckerTests, ANoticeThatIsNotForcedOffersCancelAndComesOnce) {
    answer(backend::Response::json(200, R"({"message": "A new version is out", "force": false})"));
    checkUntilAlert();

    ASSERT_EQ(alerts.size(), 1u);
    const auto& alert = *alerts[0];
    EXPECT_EQ(alert.title, "Update required");
    EXPECT_EQ(alert.message, "A new version is out");
    EXPECT_EQ(alert.appearHaptic, HapticEvent::error());
    EXPECT_EQ(stylesOf(alert), (std::vector{AlertVM::ActionStyle::cancel, AlertVM::ActionStyle::primary}));
    EXPECT_EQ(alert.actions[0].title, "Cancel");
    alert.actions[0].action();
    EXPECT_EQ(hides, 1);

    returnFromBackground();
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_FALSE(settings->connectionForbiddenDueToForceUpdate.value());
    const auto request = server.receivedRequests().back();
    EXPECT_NE(request.body.find("user_platform"), std::string::npos);
}

TEST_F(UpdateCheckerTests, AForcedNoticeHasOnlyTheUpdateButtonForbidsTheSocketAndReturnsOnEachActivation) {
    answer(backend::Response::json(200, R"({"force": true})"));
    checkUntilAlert();

    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_FALSE(alerts[0]->message);
    EXPECT_EQ(stylesOf(*alerts[0]), (std::vector{AlertVM::ActionStyle::primary}));
    EXPECT_TRUE(settings->connectionForbiddenDueToForceUpdate.value());
    alerts[0]->actions[0].action();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], AppConfiguration::appStorePageURL()->absoluteString());

    returnFromBackground();
    returnFromBackground();
    EXPECT_EQ(alerts.size(), 3u);
}

TEST_F(UpdateCheckerTests, AnAnswerThatIsNoNoticeChangesNothing) {
    // Each answer that is no notice is followed by one that is: the only alerts are of those.
    int notices = 0;
    for (auto response : {backend::Response::empty(204), backend::Response::json(200, "[1, 2]"),
                          backend::Response::json(200, R"({"force": "yes"})"),
                          backend::Response::json(500, R"({"force": true})")}) {
        answer(response);
        const int before = *answered;
        checker->check();
        ASSERT_TRUE(waitFor([&] { return *answered > before; }));
        answer(backend::Response::json(200, R"({"message": "notice )" + std::to_string(++notices) + R"("})"));
        checkUntilAlert();
        EXPECT_EQ(alerts.back()->message, "notice " + std::to_string(notices));
    }
    returnFromBackground();
    EXPECT_EQ(alerts.size(), 4u);
    EXPECT_FALSE(settings->connectionForbiddenDueToForceUpdate.value());
}
