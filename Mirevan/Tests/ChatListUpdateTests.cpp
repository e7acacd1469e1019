#include <Mirevan/GeneralEntities/Chat/ChatView/ChatListUpdate.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/DisplayManagerFactory.h>
#include <Mirevan/Tests/ChatListTestItems.h>

#include <gtest/gtest.h>

using namespace mirevan;
using namespace mirevan::Chat;
using namespace mirevan::ChatListTesting;

namespace {

MessageControl::Model reactionRow(std::string serverId) {
    MessageControl::Model row;
    row.messageServerId = std::move(serverId);
    row.reactionControl = MessageControl::ReactionControl{12};
    return row;
}

std::vector<ItemDescriptor> shown(const std::vector<ChatItemPtr>& items, DisplayManagerFactory& factory) {
    std::vector<ItemDescriptor> rows;
    for (const auto& item : items) rows.push_back({item, item->displayManager(factory)});
    return rows;
}

TEST(ChatListUpdateTests, FlagsDescribeWhatChangedAtTheEndsOfTheList) {
    struct Case {
        const char* name;
        std::vector<ChatItemPtr> before, after;
        ChatListUpdateFlags flags;
    };
    const auto b1 = makeChatItem(bot("S1")), u2 = makeChatItem(user("S2")), b3 = makeChatItem(bot("S3"));
    const auto typingRow = makeChatItem(TypingIndicator::Model{});
    const auto older = makeChatItem(bot("S0"));
    const auto edited = makeChatItem(message("S2", DialogMessage::Model::Author::user, "hello again"));
    const auto reacted1 = makeChatItem(reactionRow("S1")), reacted3 = makeChatItem(reactionRow("S3"));
    // Flags in order: last item, last message, from user, first fill, first message, reaction row.
    const std::vector<Case> cases{
        {"first fill", {}, {b1, u2}, {true, true, true, true, false, false}},
        {"the user's message", {b1}, {b1, u2}, {true, true, true, false, false, false}},
        {"the bot's reply after typing",
         {b1, u2, typingRow},
         {b1, u2, b3},
         {true, true, false, false, false, false}},
        {"typing starts", {b1, u2}, {b1, u2, typingRow}, {true, false, false, false, false, false}},
        {"history on top", {b1, u2}, {older, b1, u2}, {false, false, false, false, true, false}},
        {"the last message grew", {b1, u2}, {b1, edited}, {true, false, false, false, false, false}},
        {"reactions move to the reply",
         {b1, reacted1, u2},
         {b1, u2, b3, reacted3},
         {true, true, false, false, false, true}},
    };
    DisplayManagerFactory factory;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chatListUpdateFlags(shown(c.after, factory), shown(c.before, factory)), c.flags);
    }
}

TEST(ChatListUpdateTests, RowsKeepTheirManagersAndDuplicatesGo) {
    DisplayManagerFactory factory;
    const auto a = makeChatItem(bot("A")), b = makeChatItem(user("B"));
    auto reacted = bot("A");
    reacted.reaction = DialogMessage::Reaction::love;
    const auto previous = shown({a, b}, factory);

    const auto update = prepareChatListUpdate({makeChatItem(reacted), b, a, b}, previous, factory);
    ASSERT_EQ(update.descriptors.size(), 2u);
    EXPECT_EQ(update.descriptors[0].displayManager, previous[0].displayManager);
    EXPECT_EQ(update.descriptors[1].displayManager, previous[1].displayManager);
    EXPECT_EQ(update.changedIndices, (std::vector<std::size_t>{0}));
    EXPECT_TRUE(update.descriptors[0].displayManager->hasSameLayout(*update.descriptors[0].item));

    const auto typing1 = prepareChatListUpdate({makeChatItem(TypingIndicator::Model{})}, {}, factory);
    const auto typing2 = prepareChatListUpdate({makeChatItem(TypingIndicator::Model{})}, {}, factory);
    EXPECT_EQ(typing1.descriptors[0].displayManager, typing2.descriptors[0].displayManager);
}

}  // namespace
