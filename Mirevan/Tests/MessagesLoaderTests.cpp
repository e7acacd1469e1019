#include "ChatSocketFixture.h"

#include <Mirevan/GeneralEntities/Chat/ChatView/MessagesLoader.h>
#include <Mirevan/Services/Sync/History/QZChatHistorySyncHandler.h>

using namespace mirevan;

namespace {

class MessagesLoaderTests : public ChatSocketFixture {
protected:
    MessagesLoaderTests() : ChatSocketFixture(StoreAtStart::profileAndChat) {}
    void SetUp() override {
        connectAndStartSession();
        for (int i = 1; i <= 5; ++i)
            chat.addMessage(account.userId,
                            serverMessage("s" + std::to_string(i), iso(kDay + 60 * i)).dump());
    }
    std::shared_ptr<Chat::MessagesLoader> loader = std::make_shared<Chat::MessagesLoader>(
        std::make_shared<QZChatHistorySyncHandler>(account.chatId, client, storage));
};

TEST_F(MessagesLoaderTests, OnePageAtATimeWithOrWithoutAnOldestId) {
    // Without an id (nothing numbered yet) the load is guarded too: every rebuild while it runs, its
    // own answer's included, asks again.
    loader->load(3, std::nullopt);
    loader->load(3, std::nullopt);
    loader->load(3, "s4");
    ASSERT_TRUE(waitFor([&] { return !loader->isLoading(); }));
    EXPECT_EQ(received("history").size(), 1u);
    EXPECT_TRUE(loader->hasMore());

    loader->load(3, "s3");
    ASSERT_TRUE(waitFor([&] { return !loader->isLoading(); }));
    EXPECT_EQ(received("history").size(), 2u);
    EXPECT_FALSE(loader->hasMore());
}

TEST_F(MessagesLoaderTests, AFailedPageFreesTheGuardAndKeepsWhatWasKnown) {
    loader->load(3, "no-such-message");
    ASSERT_TRUE(waitFor([&] { return !loader->isLoading(); }));
    EXPECT_TRUE(loader->hasMore());
    loader->load(3, std::nullopt);
    EXPECT_TRUE(loader->isLoading());
    // The page asked for lands before the test ends: a request left in flight outlives the fixture.
    EXPECT_TRUE(waitFor([&] { return !loader->isLoading(); }));
}

}  // namespace
