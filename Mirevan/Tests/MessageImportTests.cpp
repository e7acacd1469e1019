#include "EntityStoreFixture.h"

#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZMessageReactionEntity.h>
#include <Mirevan/Model/Entities/QZUserProfileEntity.h>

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
    void SetUp() override {
        EntityStoreFixture::SetUp();
        auto profile = std::make_shared<QZUserProfileEntity>();
        profile->id = "user-1";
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
        {"bot, without server id", std::nullopt, 0, "bot-1", 5, QZMessageEntity::authorshipBot},
    };
    double date = 100;
    for (const auto& c : cases) {
        import({message(c.name, date++, c.serverID, c.status, c.author)});
        const auto m = stored(c.name);
        ASSERT_TRUE(m) << c.name;
        EXPECT_EQ(m->status, c.expectedStatus) << c.name;
        EXPECT_EQ(m->authorship, c.expectedAuthorship) << c.name;
        ASSERT_TRUE(m->parentChat) << c.name;
        EXPECT_EQ(m->parentChat->id, "chat-1");
    }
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
            message("own-failed", 26, std::nullopt, 4), message("after", 50, "s-9", 5, "bot-1")});
    auto otherChat = message("other-chat", 16, "s-8", 5, "bot-1");
    otherChat->parentChatId = "chat-2";
    import({otherChat});
    QZMessagesSignal page = QZMessagesSignal::value(
        {message("kept", 20, "s-2", 0, "bot-1"), message("new", 30, "s-3", 0, "bot-1")});

    ASSERT_FALSE(run(storage_->storageOperation()
                         .beginWriteTransaction()
                         .importHistoryChunkArrayFromMessagesSignal(page, platform::Date(10), std::nullopt)
                         .commitWriteTransaction()
                         .execute()));

    std::vector<std::string> left;
    for (const auto& m : mainDatabase()->objects<QZMessageEntity>().sorted("date").toVector())
        left.push_back(m->clientID);
    EXPECT_EQ(left, (std::vector<std::string>{"before", "other-chat", "kept", "own-unsent", "own-failed",
                                              "new", "after"}));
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
