#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Services/APNs/APNService.h>
#include <Mirevan/Services/APNs/ChatAPNSRegistrator.h>
#include <Mirevan/Services/DatabaseStorage/PersonalBotModelProducer.h>
#include <Mirevan/Services/DatabaseStorage/QZPrivateThreadScheduler.h>
#include <Mirevan/Tests/EntityStoreFixture.h>

#include <CoreTesting/TemporaryHome.h>

#include <atomic>

#include <ObjectStore/DatabaseInstance.h>
#include <Reactive/CurrentValueSubject.h>
#include <Reactive/Scheduler.h>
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
    // Stores a message, then waits until a change notification that saw it has reached the main
    // thread the way the registrator's does, and lets what is queued there run.
    static void store(const std::string& clientId, std::int64_t authorship) {
        auto database = platform::db::DatabaseInstance::defaultInstance();
        database->refresh();
        const auto expected = database->objects<QZMessageEntity>().count() + 1;
        std::size_t seen = 0;
        auto probe = databaseChanges()
                         .map([](const platform::Void&) {
                             auto instance = platform::db::DatabaseInstance::defaultInstance();
                             instance->refresh();
                             return instance->objects<QZMessageEntity>().count();
                         })
                         .observeOn(platform::Scheduler::main())
                         .startWithValues([&seen](std::size_t count) { seen = count; });
        // Observations start on the store's thread: once a block queued there after them has run,
        // they are in place and see the write.
        std::atomic<bool> observing = false;
        QZPrivateThreadScheduler::defaultScheduler()->schedule([&observing] { observing = true; });
        EXPECT_TRUE(platform::RunLoop::main()->runUntil([&] { return observing.load(); }, 10));
        auto message = std::make_shared<QZMessageEntity>();
        message->clientID = clientId;
        message->authorship = authorship;
        database->write([&] { database->add(message); });
        EXPECT_TRUE(platform::RunLoop::main()->runUntil([&] { return seen == expected; }, 10));
        probe->dispose();
        platform::RunLoop::main()->runUntilIdle();
    }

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
    EXPECT_EQ(center().authorizationRequestCount(), 0) << "only the bot has written";

    store("mine", QZMessageEntity::authorshipOwn);
    EXPECT_EQ(center().authorizationRequestCount(), 1);
    store("mine-again", QZMessageEntity::authorshipOwn);
    visible.send(true);
    EXPECT_EQ(center().authorizationRequestCount(), 1);
}

TEST_F(ChatAPNSRegistratorTests, AScreenReleasedBeforeTheUserWroteAsksNothing) {
    platform::CurrentValueSubject<bool> visible{true};
    auto registrator = std::make_shared<Chat::APNSRegistrator>(service);
    registrator->observing = registrator->observe(platform::AnyPublisher<bool>(visible));
    registrator.reset();
    store("mine", QZMessageEntity::authorshipOwn);
    EXPECT_EQ(center().authorizationRequestCount(), 0);
}
