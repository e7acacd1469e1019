#include "EntityStoreFixture.h"

#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZMessageReactionEntity.h>
#include <Mirevan/Model/Entities/QZUserProfileEntity.h>

#include <Runtime/DispatchQueue.h>

using namespace mirevan;
namespace db = platform::db;

namespace {

std::shared_ptr<QZMessageEntity> message(std::string clientID, double date,
                                         std::optional<std::string> serverID = {}, std::int64_t status = 0,
                                         std::string author = "user-1") {
    auto m = std::make_shared<QZMessageEntity>();
    m->clientID = std::move(clientID);
    m->serverID = std::move(serverID);
    m->parentChatId = "chat-1";
    m->authorID = author;
    m->nature = author == "user-1" ? "Customer" : "Robot";
    m->date = platform::Date(date);
    m->status = status;
    return m;
}

class MessageImportTests : public EntityStoreFixture {
protected:
    // "user-1" is signed in; the stored profile is another user's, left from an earlier login.
    void SetUp() override {
        EntityStoreFixture::SetUp();
        storage_->setSignedInUserId([this] { return signedInUser; });
        auto profile = std::make_shared<QZUserProfileEntity>();
        profile->id = "user-2";
        ASSERT_FALSE(run(storage_->write([profile](db::DatabaseInstance& d) { d.add(profile); })));
    }
    void import(std::vector<std::shared_ptr<QZBaseEntity>> objects) {
        ASSERT_FALSE(run(storage_->storageOperation()
                             .beginWriteTransaction()
                             .importObjects(std::move(objects))
                             .commitWriteTransaction()
                             .execute()));
    }
    std::shared_ptr<QZMessageEntity> stored(const std::string& clientID) {
        return mainDatabase()->object<QZMessageEntity>(clientID);
    }
    std::optional<platform::ErrorObject> importPage(QZMessagesSignal page, std::optional<double> from) {
        std::optional<platform::Date> start;
        if (from) start = platform::Date(*from);
        return run(storage_->storageOperation()
                       .beginWriteTransaction()
                       .importHistoryChunkArrayFromMessagesSignal(std::move(page), start, std::nullopt)
                       .commitWriteTransaction()
                       .execute());
    }

    std::optional<std::string> signedInUser = "user-1";
};

}  // namespace

TEST_F(MessageImportTests, StatusAndAuthorshipFollowTheSenderAndServerId) {
    struct Case {
        const char* name;
        std::optional<std::string> serverID;
        std::int64_t status;
        std::string author;
        std::int64_t expectedStatus;
        std::int64_t expectedAuthorship;
    };
    const Case cases[] = {
        {"own, not yet sent", std::nullopt, 1, "user-1", 1, QZMessageEntity::authorshipOwn},
        {"own, acknowledged", "s-2", 1, "user-1", 5, QZMessageEntity::authorshipOwn},
        {"bot, with server id", "s-3", 0, "bot-1", 5, QZMessageEntity::authorshipBot},
        // Nothing but a server id shows the server holds a message.
        {"bot, without server id", std::nullopt, 0, "bot-1", 0, QZMessageEntity::authorshipBot},
    };
    double date = 100;
    for (const auto& c : cases) {
        import({message(c.name, date++, c.serverID, c.status, c.author)});
        const auto m = stored(c.name);
        ASSERT_TRUE(m) << c.name;
        EXPECT_EQ(m->status, c.expectedStatus) << c.name;
        EXPECT_EQ(m->authorship, c.expectedAuthorship) << c.name;
        EXPECT_EQ(m->incoming, c.expectedAuthorship == QZMessageEntity::authorshipBot) << c.name;
        ASSERT_TRUE(m->parentChat) << c.name;
        EXPECT_EQ(m->parentChat->id, "chat-1");
    }
}

TEST_F(MessageImportTests, OwnMessagesAreTheSignedInUsersWhateverProfileIsStored) {
    import({message("typed", 1, std::nullopt, 0, "user-1"), message("theirs", 2, "s-2", 0, "user-2")});
    EXPECT_EQ(stored("typed")->authorship, QZMessageEntity::authorshipOwn);
    EXPECT_FALSE(stored("typed")->incoming);
    EXPECT_NE(stored("theirs")->authorship, QZMessageEntity::authorshipOwn);

    // Signed out (or the identity not known yet): a stored message keeps the author it has.
    signedInUser.reset();
    import({message("typed", 1, std::nullopt, 0, "user-1")});
    EXPECT_EQ(stored("typed")->authorship, QZMessageEntity::authorshipOwn);
    EXPECT_EQ(stored("typed")->status, 0);
}

TEST_F(MessageImportTests, AMessageKeepsItsPlaceAndTiesGoByArrival) {
    import({message("reply-1", 100, "s-1", 0, "bot-1")});
    import({message("typed", 0)});  // undated: after the chat's last message, on its date
    ASSERT_EQ(stored("typed")->date.timeIntervalSince1970(), 100);
    const auto typedOrder = stored("typed")->dateOrder;
    EXPECT_GT(typedOrder, stored("reply-1")->dateOrder);

    // The server's echo carries the date but not the order: the user's order stays.
    import({message("typed", 100, "s-2", 0)});
    EXPECT_EQ(stored("typed")->dateOrder, typedOrder);
    // A message dated like those already there comes after them.
    import({message("reply-2", 100, "s-3", 0, "bot-1")});
    EXPECT_GT(stored("reply-2")->dateOrder, typedOrder);

    std::vector<std::string> order;
    for (const auto& m :
         mainDatabase()->objects<QZMessageEntity>().sorted({{"date", true}, {"dateOrder", true}}).toVector())
        order.push_back(m->clientID);
    EXPECT_EQ(order, (std::vector<std::string>{"reply-1", "typed", "reply-2"}));
}

TEST_F(MessageImportTests, ClientIdsDatesAndChildKeysAreFilledIn) {
    import({message("first", 500)});
    auto undated = message("", 0);
    undated->widgetResponse = std::make_shared<QZWidgetResponseEntity>();
    undated->voiceMessageUploadingDescriptor = std::make_shared<QZVoiceMessageUploadDescriptorEntity>();
    import({undated});

    const auto all =
        mainDatabase()->objects<QZMessageEntity>().sorted({{"date", true}, {"dateOrder", true}}).toVector();
    ASSERT_EQ(all.size(), 2u);
    const auto& m = all[1];
    EXPECT_EQ(m->clientID.size(), 36u);
    EXPECT_EQ(m->clientID, [&] {
        auto up = m->clientID;
        for (auto& ch : up) ch = static_cast<char>(std::toupper(ch));
        return up;
    }());
    EXPECT_EQ(m->date.timeIntervalSince1970(), 500);
    EXPECT_EQ(m->dateOrder, all[0]->dateOrder + 1);
    EXPECT_EQ(m->widgetResponse->id, "m-" + m->clientID);
    EXPECT_EQ(m->voiceMessageUploadingDescriptor->identifier, "m-" + m->clientID);
    EXPECT_EQ(m->parentChat->lastMessage()->clientID, m->clientID);
}

TEST_F(MessageImportTests, StoredReactionsSurviveAReimport) {
    auto reaction = std::make_shared<QZMessageReactionEntity>();
    reaction->messageId = "s-1";
    reaction->reaction = QZMessageActions::love;
    import({reaction, message("a", 1, "s-1", 0, "bot-1"), message("b", 2, "s-2", 0, "bot-1")});
    auto liked = message("b", 2, "s-2", 0, "bot-1");
    liked->performedMessageActions = QZMessageActions::like;
    import({liked});
    import({message("b", 2, "s-2", 0, "bot-1")});  // the server's copy carries no reaction

    EXPECT_EQ(stored("a")->performedMessageActions, QZMessageActions::love);
    EXPECT_EQ(stored("b")->performedMessageActions, QZMessageActions::like);
}

TEST_F(MessageImportTests, HistoryPageDeletesOnlyStaleMessagesOfItsRange) {
    import({message("before", 5, "s-0", 5, "bot-1"), message("stale", 15, "s-1", 5, "bot-1"),
            message("kept", 20, "s-2", 5, "bot-1"), message("own-unsent", 25, std::nullopt, 1),
            message("own-failed", 26, std::nullopt, 4),
            message("bot-without-id", 27, std::nullopt, 0, "bot-1"),
            message("after", 50, "s-9", 5, "bot-1")});
    auto otherChat = message("other-chat", 16, "s-8", 5, "bot-1");
    otherChat->parentChatId = "chat-2";
    import({otherChat});
    QZMessagesSignal page = QZMessagesSignal::value(
        {message("kept", 20, "s-2", 0, "bot-1"), message("new", 30, "s-3", 0, "bot-1")});

    ASSERT_FALSE(importPage(page, 10));

    std::vector<std::string> left;
    for (const auto& m : mainDatabase()->objects<QZMessageEntity>().sorted("date").toVector())
        left.push_back(m->clientID);
    EXPECT_EQ(left, (std::vector<std::string>{"before", "other-chat", "kept", "own-unsent", "own-failed",
                                              "bot-without-id", "new", "after"}));
    for (const auto& id : {"kept", "new"}) EXPECT_TRUE(stored(id)->actionPerformed) << id;
    for (const auto& id : {"before", "after"}) EXPECT_FALSE(stored(id)->actionPerformed) << id;
}

TEST_F(MessageImportTests, AHistoryPageThatArrivesLaterIsImported) {
    auto [signal, observer] =
        platform::Signal<std::vector<std::shared_ptr<QZMessageEntity>>, platform::ErrorObject>::pipe();
    platform::DispatchQueue::main()->async([observer = observer] {
        observer.send({message("late", 20, "s-1", 0, "bot-1")});
        observer.sendCompleted();
    });
    ASSERT_FALSE(importPage(QZMessagesSignal(signal), std::nullopt));
    ASSERT_TRUE(stored("late"));
    EXPECT_TRUE(stored("late")->actionPerformed);
}

TEST_F(MessageImportTests, UnfinishedProcessesAreMarkedFailed) {
    auto sending = message("sending", 1, std::nullopt, 1);
    auto uploading = message("uploading", 2, std::nullopt, 0);
    uploading->imagesUploadingDescriptor = std::make_shared<QZImagesUploadingBatchEntity>();
    uploading->imagesUploadingDescriptor->uploadingStage = 1;
    auto voice = message("voice", 3, std::nullopt, 0);
    voice->voiceMessageUploadingDescriptor = std::make_shared<QZVoiceMessageUploadDescriptorEntity>();
    voice->voiceMessageUploadingDescriptor->state = 1;
    import({sending, uploading, voice, message("delivered", 4, "s-4", 5)});

    ASSERT_FALSE(run(storage_->markUnfinishedProcessesAsFailed()));

    EXPECT_EQ(stored("sending")->status, 4);
    EXPECT_EQ(stored("delivered")->status, 5);
    EXPECT_EQ(stored("uploading")->imagesUploadingDescriptor->uploadingStage, 0);
    EXPECT_EQ(stored("voice")->voiceMessageUploadingDescriptor->state, 1);
}

TEST_F(MessageImportTests, AFailedWriteKeepsNothing) {
    const auto failure =
        run(storage_->storageOperation()
                .beginWriteTransaction()
                .importObjects({message("lost", 1, "s-1", 0, "bot-1")})
                .appendBlock([](db::DatabaseInstance&) { throw std::runtime_error("disk full"); })
                .commitWriteTransaction()
                .execute());
    ASSERT_TRUE(failure);
    EXPECT_FALSE(stored("lost"));
}
