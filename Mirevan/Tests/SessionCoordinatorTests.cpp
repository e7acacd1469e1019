#include <Mirevan/GeneralEntities/Onboarding/OnboardingCoordinator.h>
#include <Mirevan/GeneralEntities/Onboarding/OnboardingInteractor.h>
#include <Mirevan/GeneralEntities/Session/SessionCoordinator.h>
#include <Mirevan/GeneralEntities/Session/SessionInteractor.h>
#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Model/Entities/QZChatEntity.h>
#include <Mirevan/Services/DatabaseStorage/DatabaseStorage.h>
#include <Mirevan/Services/Session/QZLockSettings.h>
#include <Mirevan/Services/Users/UsersInteracting.h>
#include <Mirevan/Tests/EntityStoreFixture.h>

#include <Core/NotificationCenter.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Reactive/CurrentValueSubject.h>
#include <Reactive/Sink.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/Controllers/UIViewController.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace mirevan;

namespace {

struct Users final : UsersInteracting {
    std::optional<std::string> userId() const override { return id.value(); }
    platform::AnyPublisher<std::optional<std::string>, platform::Never> userIdPublisher() const override {
        return platform::AnyPublisher<std::optional<std::string>, platform::Never>(id);
    }
    // The session service's logout takes the user away.
    void logout() override {
        ++logouts;
        id.send(std::nullopt);
    }
    platform::CurrentValueSubject<std::optional<std::string>> id{std::optional<std::string>("u-1")};
    int logouts = 0;
};

struct Lock final : PinLockControlling {
    bool isPinLockNeeded() override { return needed; }
    bool needed = false;
};

struct Onboarding final : OnboardingInteracting {
    bool onboardingNeeded() const override { return needed; }
    void setOnboardingNeeded(bool value) override { needed = value; }
    bool needed = false;
};

struct Scene final : MainSceneCoordinating {
    void setOutput(Output) override {}
    platform::ui::AnyView view() override { return {}; }
};

// The lock screens it was asked for, each with the callback its passcode check would call.
struct Elements final : SessionCoordinatorElementsFactory {
    std::shared_ptr<OnboardingCoordinating> makeOnboardingCoordinator() override {
        onboarding = std::make_shared<OnboardingCoordinator>();
        return onboarding;
    }
    std::shared_ptr<MainSceneCoordinating> makeMainSceneCoordinator(const MainSceneModel&) override {
        ++mainScenes;
        return std::make_shared<Scene>();
    }
    std::shared_ptr<platform::ui::UIViewController> makeMainSceneLoadingScreen() override {
        return std::make_shared<platform::ui::UIViewController>();
    }
    std::shared_ptr<platform::ui::UIViewController> makePinLockScreen(
        std::function<void(bool)> callback) override {
        lockCallbacks.push_back(std::move(callback));
        return std::make_shared<platform::ui::UIViewController>();
    }
    std::shared_ptr<platform::ui::UIViewController> makeSessionDevSettingsScreen() override {
        return nullptr;
    }

    std::shared_ptr<OnboardingCoordinator> onboarding;
    std::vector<std::function<void(bool)>> lockCallbacks;
    int mainScenes = 0;
};

}  // namespace

class SessionCoordinatorTests : public EntityStoreFixture {
protected:
    void SetUp() override {
        EntityStoreFixture::SetUp();
        databaseStorage = std::make_shared<Database::Storage>();
        coordinator = std::make_shared<SessionCoordinator>(
            std::make_shared<SessionInteractor>(databaseStorage, "u-1"), elements, onboarding, lock, users,
            SessionCoordinator::Setup{{}, [this] { ++setupFinishes; }});
        coordinator->setOutput({[this] { ++outputFinishes; }});
    }
    void TearDown() override {
        coordinator.reset();
        databaseStorage.reset();
        EntityStoreFixture::TearDown();
    }

    static void storeBotAndChat() {
        auto database = platform::db::DatabaseInstance::defaultInstance();
        auto bot = std::make_shared<QZBotEntity>();
        bot->id = "b-1";
        auto chat = std::make_shared<QZChatEntity>();
        chat->id = "c-1";
        database->write([&] {
            database->add(bot);
            database->add(chat);
        });
    }

    bool showsLoading() const {
        auto screen = coordinator->screen.value();
        return screen && std::holds_alternative<SessionCoordinator::MainLoading>(*screen);
    }
    static void enterForeground() {
        platform::NotificationCenter::defaultCenter().post(
            SessionCoordinator::kWillEnterForegroundNotification);
        platform::RunLoop::main()->runUntilIdle();
    }

    platform::ManualClockScope clock;
    std::shared_ptr<Users> users = std::make_shared<Users>();
    std::shared_ptr<Lock> lock = std::make_shared<Lock>();
    std::shared_ptr<Onboarding> onboarding = std::make_shared<Onboarding>();
    std::shared_ptr<Elements> elements = std::make_shared<Elements>();
    std::shared_ptr<Database::Storage> databaseStorage;
    std::shared_ptr<SessionCoordinator> coordinator;
    int setupFinishes = 0;
    int outputFinishes = 0;
};

TEST_F(SessionCoordinatorTests, ALockThatReplacesTheOpeningLockStillLeadsToTheFirstScreen) {
    lock->needed = true;
    coordinator->start();
    ASSERT_EQ(elements->lockCallbacks.size(), 1u);
    EXPECT_FALSE(coordinator->screen.value()) << "the loader shows behind the lock";

    // Back from the background before the passcode was entered: a new lock replaces the first.
    enterForeground();
    ASSERT_EQ(elements->lockCallbacks.size(), 2u);
    elements->lockCallbacks[0](true);  // the replaced lock no longer counts
    EXPECT_TRUE(coordinator->pinLockScreen.value());

    elements->lockCallbacks[1](true);
    EXPECT_FALSE(coordinator->pinLockScreen.value());
    clock->advance(SessionCoordinator::kLockDismissDelay - 0.01);
    EXPECT_FALSE(coordinator->screen.value());
    clock->advance(0.01);
    EXPECT_TRUE(showsLoading()) << "the first screen is chosen once the passcode is accepted";
}

TEST_F(SessionCoordinatorTests, ARejectedPasscodeKeepsTheLockAndALaterLockCarriesNothingTwice) {
    lock->needed = true;
    coordinator->start();
    elements->lockCallbacks[0](false);
    EXPECT_TRUE(coordinator->pinLockScreen.value());
    elements->lockCallbacks[0](true);
    clock->advance(SessionCoordinator::kLockDismissDelay);
    ASSERT_TRUE(showsLoading());

    // A lock at a later return to the foreground has no screen to choose.
    coordinator->screen = std::nullopt;
    enterForeground();
    elements->lockCallbacks.back()(true);
    clock->advance(SessionCoordinator::kLockDismissDelay);
    EXPECT_FALSE(coordinator->screen.value());
}

TEST_F(SessionCoordinatorTests, CancelledOnboardingLogsOutAndFinishesTheSessionOnce) {
    onboarding->needed = true;
    coordinator->start();
    ASSERT_TRUE(elements->onboarding);
    elements->onboarding->finish(false);  // the logout takes the user id away, which asks to finish again

    EXPECT_EQ(users->logouts, 1);
    EXPECT_TRUE(coordinator->isFinished());
    EXPECT_EQ(outputFinishes, 1);
    EXPECT_EQ(setupFinishes, 1);
    coordinator->finish();
    EXPECT_EQ(outputFinishes, 1);
}

TEST_F(SessionCoordinatorTests, FinishedOnboardingClearsTheFlagAndTheMainSceneWaitsForABotAndAChat) {
    onboarding->needed = true;
    coordinator->start();
    elements->onboarding->finish(true);
    EXPECT_FALSE(onboarding->needed);
    EXPECT_TRUE(showsLoading());

    storeBotAndChat();
    EXPECT_TRUE(platform::RunLoop::main()->runUntil(
        [&] { return coordinator->screen.value() && !showsLoading(); }, 10));
    EXPECT_EQ(elements->mainScenes, 1);
}

TEST_F(SessionCoordinatorTests, AMainSceneModelThatArrivesAfterTheEndChangesNothing) {
    coordinator->start();
    ASSERT_TRUE(showsLoading());
    users->id.send(std::nullopt);
    EXPECT_EQ(outputFinishes, 1);

    // Another reader of the same store sees the model arrive; the ended session does not take it.
    std::optional<MainSceneModel> seen;
    auto probe = SessionInteractor(databaseStorage, "u-1").mainSceneModel() |
                 platform::sink([&](MainSceneModel model) { seen = model; });
    storeBotAndChat();
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return seen.has_value(); }, 10));
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(elements->mainScenes, 0);
    EXPECT_TRUE(showsLoading());
}
