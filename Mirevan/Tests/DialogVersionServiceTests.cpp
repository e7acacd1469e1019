#include <Core/ErrorObject.h>
#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Services/DialogVersion/DialogVersionService.h>
#include <Mirevan/Services/DialogVersion/QZDialogVersionModel.h>
#include <Mirevan/Tests/RestApiFixture.h>
#include <nlohmann/json.hpp>

using namespace mirevan;

namespace {

class DialogVersionServiceTests : public RestApiFixture {
protected:
    std::shared_ptr<DialogVersionService> service = std::make_shared<DialogVersionService>(apiClient);
};

TEST_F(DialogVersionServiceTests, theFirstListIsKeptAndServedWithoutAnotherRequest) {
    const std::vector<DialogVersion> expected{{"dv-1", "Classic"}, {"dv-2", "Playful"}};
    EXPECT_EQ(run(service->versions()).result(), expected);
    backendArea().setDialogVersions({});
    EXPECT_EQ(run(service->versions()).result(), expected);
    EXPECT_EQ(sends("GET", "dialog_version"), 1u);

    // An empty list is a list like any other.
    auto fresh = std::make_shared<DialogVersionService>(apiClient);
    EXPECT_TRUE(run(fresh->versions()).result().empty());
    EXPECT_TRUE(run(fresh->versions()).result().empty());
    EXPECT_EQ(sends("GET", "dialog_version"), 2u);
}

TEST_F(DialogVersionServiceTests, serverErrorsAreRetriedWithGrowingWaitsAndClientErrorsAreNot) {
    backendArea().failNextRequests("GET", "dialog_version", 503, 2);
    auto task = service->versions().start(platform::DispatchQueue::main());
    expectSendsAfterWaits("GET", "dialog_version", {1, 2});
    ASSERT_TRUE(waitFor([&] { return task.isDone(); }));
    EXPECT_EQ(task.result().size(), 2u);
    EXPECT_EQ(sends("GET", "dialog_version"), 3u);

    // A failure leaves no cache behind: the next call asks again.
    auto fresh = std::make_shared<DialogVersionService>(apiClient);
    backendArea().failNextRequests("GET", "dialog_version", 404, 1);
    auto refused = run(fresh->versions());
    EXPECT_ANY_THROW(refused.result());
    EXPECT_EQ(sends("GET", "dialog_version"), 4u);
    EXPECT_EQ(run(fresh->versions()).result().size(), 2u);
    EXPECT_EQ(sends("GET", "dialog_version"), 5u);
}

TEST_F(DialogVersionServiceTests, withConnectionsLostThroughoutItGivesUpAfterElevenSendsAnd231Seconds) {
    backendArea().failNextRequests("GET", "dialog_version", 0, 11);
    auto task = service->versions().start(platform::DispatchQueue::main());
    expectSendsAfterWaits("GET", "dialog_version", {1, 2, 3, 5, 8, 13, 21, 34, 55, 89});
    ASSERT_TRUE(waitFor([&] { return task.isDone(); }));
    EXPECT_EQ(sends("GET", "dialog_version"), 11u);
    try {
        task.result();
        ADD_FAILURE() << "expected the last connection error";
    } catch (const platform::ErrorObject& error) {
        EXPECT_EQ(error.domain(), platform::ErrorObject::urlError(0).domain())
            << error.localizedDescription();
    }
}

TEST_F(DialogVersionServiceTests, settingAVersionPatchesItsIdAndLeavesTheListAlone) {
    run(service->versions()).result();
    run(service->setVersion("dv-2")).result();
    EXPECT_EQ(backendArea().dialogVersion(account.userId), "dv-2");
    const auto patch = server.receivedRequests().back();
    EXPECT_EQ(patch.method, "PATCH");
    EXPECT_EQ(nlohmann::json::parse(patch.body), nlohmann::json({{"dialog_version_id", "dv-2"}}));
    EXPECT_EQ(run(service->versions()).result().size(), 2u);
    EXPECT_EQ(sends("GET", "dialog_version"), 1u);

    EXPECT_ANY_THROW(run(service->setVersion("no-such-version")).result());
}

TEST_F(DialogVersionServiceTests, theStoredBotsVersionModelComparesAllThreeFields) {
    QZBotEntity bot;
    bot.dialogVersionId = "dv-1";
    bot.dialogVersionName = "Classic";
    bot.dialogVersionSetupAvailable = true;
    EXPECT_EQ(QZDialogVersionModel::modelWithBot(bot), QZDialogVersionModel("dv-1", "Classic", true));
    EXPECT_NE(QZDialogVersionModel("dv-1", "Classic", true), QZDialogVersionModel("dv-1", "Classic", false));
    EXPECT_EQ(QZDialogVersionModel(std::nullopt, "Classic", false),
              QZDialogVersionModel(std::nullopt, "Classic", false));
    EXPECT_NE(QZDialogVersionModel(std::nullopt, "Classic", false),
              QZDialogVersionModel("", "Classic", false));
}

}  // namespace
