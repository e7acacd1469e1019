#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Services/APNs/APNService.h>
#include <Mirevan/Services/APNs/ChatAPNSRegistrator.h>
#include <Mirevan/Tests/EntityStoreFixture.h>

#include <CoreTesting/TemporaryHome.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Reactive/CurrentValueSubject.h>
#include <Runtime/RunLoop.h>
#include <Services/UserNotificationCenter.h>

using namespace mirevan;

class ChatAPNSRegistratorTests : public EntityStoreFixture {
protected:
    void SetUp() override {
        EntityStoreFixture::SetUp();
        center().reset();
    }
    void TearDown() override {
        center().reset();
        EntityStoreFixture::TearDown();
    }
    static platform::services::UserNotificationCenter& center() {
        return platform::services::UserNotificationCenter::current();
    }
    static void store(const std::string& clientId, std::int64_t authorship) {
        auto message = std::make_shared<QZMessageEntity>();
        message->clientId = clientId;
        message->authorship = authorship;
        auto database = platform::db::DatabaseInstance::defaultInstance();
        database->write([&] { database->add(message); });
    }
    // Lets the store's notifications and the hops to the main thread run.
    static void settle() { platform::RunLoop::main()->runUntil([] { return false; }, 0.3); }

    platform::TemporaryHome home;
    std::shared_ptr<APNService> service = std::make_shared<APNService>(nullptr);
};

TEST_F(ChatAPNSRegistratorTests, AsksOnceTheScreenWasShownAndTheUserHasWritten) {
    store("bot-greeting", QZMessageEntity::authorshipBot);
    platform::CurrentValueSubject<bool> visible{false};
    auto registrator = std::make_shared<Chat::APNSRegistrator>(service);
    registrator->observing = registrator->observe(platform::AnyPublisher<bool>(visible));

    visible.send(true);
    visible.send(false);  // shown once counts, also when hidden again
    settle();
    EXPECT_EQ(center().authorizationRequestCount(), 0) << "only the bot has written";

    store("mine", QZMessageEntity::authorshipOwn);
    EXPECT_TRUE(platform::RunLoop::main()->runUntil([] { return center().authorizationRequestCount() == 1; }, 10));
    store("mine-again", QZMessageEntity::authorshipOwn);
    visible.send(true);
    settle();
    EXPECT_EQ(center().authorizationRequestCount(), 1);
}

TEST_F(ChatAPNSRegistratorTests, AScreenReleasedBeforeTheUserWroteAsksNothing) {
    platform::CurrentValueSubject<bool> visible{true};
    auto registrator = std::make_shared<Chat::APNSRegistrator>(service);
    registrator->observing = registrator->observe(platform::AnyPublisher<bool>(visible));
    registrator.reset();
    store("mine", QZMessageEntity::authorshipOwn);
    settle();
    EXPECT_EQ(center().authorizationRequestCount(), 0);
}
