#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItemMetrics.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageItemsDecorator.h>
#include <Mirevan/Tests/ChatListTestItems.h>

#include <Core/Calendar.h>

#include <gtest/gtest.h>

using namespace mirevan;
using namespace mirevan::Chat;
using namespace mirevan::ChatListTesting;
using Author = DialogMessage::Model::Author;

namespace {

TEST(ChatItemKindsTests, RowsAnswerTheirIdentityKindAndSide) {
    struct Case {
        ChatItemPtr item;
        std::string id;
        ChatItemType type;
        bool leading;
    };
    MessageControl::Model control;
    control.messageServerId = "S7";
    const std::vector<Case> cases{
        {makeChatItem(bot("S1")), "client-S1", ChatItemType::botMessage, true},
        {makeChatItem(user("S2")), "client-S2", ChatItemType::userMessage, false},
        {makeChatItem(service("L1")), "L1", ChatItemType::serviceMessage, true},
        {makeChatItem(DateSeparator::Model{"D1", platform::Date(0)}), "D1", ChatItemType::dateSeparator,
         true},
        {makeChatItem(TypingIndicator::Model{}), "typing_indicator", ChatItemType::typingIndicator, true},
        {makeChatItem(control), "message_controlS7", ChatItemType::messageControl, true},
        {makeChatItem(MessageControl::Model{}), "message_control", ChatItemType::messageControl, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.item->id(), c.id);
        EXPECT_EQ(c.item->type(), c.type);
        EXPECT_EQ(c.item->isLeading(), c.leading);
    }
}

TEST(ChatItemKindsTests, EqualityNeedsTheSameModelTypeAndEveryField) {
    auto line = service("X");
    auto sameId = bot("S1");
    sameId.id = "X";
    EXPECT_FALSE(makeChatItem(line)->isEqual(*makeChatItem(sameId)));
    EXPECT_TRUE(makeChatItem(TypingIndicator::Model{})->isEqual(*makeChatItem(TypingIndicator::Model{})));

    auto reacted = bot("S1");
    reacted.reaction = DialogMessage::Reaction::upvote;
    EXPECT_FALSE(makeChatItem(bot("S1"))->isEqual(*makeChatItem(reacted)));
    EXPECT_TRUE(makeChatItem(bot("S1"))->isEqual(*makeChatItem(bot("S1"))));
}

TEST(ChatItemKindsTests, LayoutHashFollowsOnlyWhatChangesTheHeight) {
    const auto base = makeChatItem(bot("S1"))->layoutHash();
    auto reacted = bot("S1");
    reacted.reaction = DialogMessage::Reaction::love;
    reacted.score = 5;
    EXPECT_EQ(makeChatItem(reacted)->layoutHash(), base);

    auto longer = message("S1", Author::bot, "hi there");
    EXPECT_NE(makeChatItem(longer)->layoutHash(), base);
    auto grouped = bot("S1");
    grouped.groupingPosition.rawValue = 2;
    EXPECT_NE(makeChatItem(grouped)->layoutHash(), base);

    MessageControl::Model control;
    control.messageServerId = "S1";
    control.reactionControl = MessageControl::ReactionControl{8};
    EXPECT_EQ(makeChatItem(control)->layoutHash(), 0u);
}

// Decorated rows as short names: "date", "bot:S1/3" (server id / grouping bits), "user:..",
// "control:S1", "line:L1", "typing", anything else by id.
std::vector<std::string> describe(const std::vector<ChatItemPtr>& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) {
        if (const auto* m = chatItemModel<DialogMessage::Model>(row))
            names.push_back((m->author == Author::bot ? "bot:" : "user:") + m->serverId + "/" +
                            std::to_string(m->groupingPosition.rawValue));
        else if (chatItemModel<DateSeparator::Model>(row))
            names.push_back("date");
        else if (const auto* c = chatItemModel<MessageControl::Model>(row))
            names.push_back("control:" + c->messageServerId);
        else if (const auto* l = chatItemModel<ServiceMessage::Model>(row))
            names.push_back("line:" + l->id);
        else if (chatItemModel<TypingIndicator::Model>(row))
            names.push_back("typing");
        else
            names.push_back(row->id());
    }
    return names;
}

double localTime(int day, int hour, int minute) {
    platform::DateComponents components;
    components.year = 2026;
    components.month = 3;
    components.day = day;
    components.hour = hour;
    components.minute = minute;
    return platform::Calendar::current().date(components)->timeIntervalSince1970();
}

TEST(MessageItemsDecoratorTests, DecoratesRunsDaysControlsWidgetAndTyping) {
    const double day1 = localTime(5, 10, 0), lateDay1 = localTime(5, 23, 59), day2 = localTime(6, 0, 0);
    MessageDecorations decorations;
    decorations.reactionMessageId = "S3";
    decorations.rerollMessageId = "S3";
    decorations.rerollControl = MessageControl::RerollControl{};
    decorations.memoryControls = {{MemoryItemID{}, MemoryControlEntry::Popup{}},
                                  {MemoryItemID{}, MemoryControlEntry::Button{"S1"}}};
    decorations.embeddedWidgetItem = makeChatItem(service("widget"));
    decorations.showsTypingIndicator = true;
    auto unnumbered = bot("");
    unnumbered.date = platform::Date(day2 + 3);
    decorations.reactionMessageId = "S3";

    const std::vector<ChatItemPtr> items{
        makeChatItem(bot("S1", day1)),
        makeChatItem(bot("S2", day1 + 1)),
        makeChatItem(bot("S3", day1 + 2)),
        makeChatItem(user("S4", day1 + 3)),
        makeChatItem(user("S5", lateDay1)),
        makeChatItem(user("S6", day2)),
        makeChatItem(service("L1", day2 + 1)),
        makeChatItem(bot("S7", day2 + 2)),
        makeChatItem(unnumbered),
    };
    const auto rows = MessageItemsDecorator().decorate(items, decorations);
    EXPECT_EQ(describe(rows),
              (std::vector<std::string>{"date", "bot:S1/2", "control:S1", "bot:S2/2", "bot:S3/3",
                                        "control:S3", "user:S4/2", "user:S5/1", "date", "user:S6/0",
                                        "line:L1", "bot:S7/2", "bot:/1", "line:widget", "typing"}));
    const auto* both = chatItemModel<MessageControl::Model>(rows[5]);
    ASSERT_TRUE(both);
    EXPECT_TRUE(both->reactionControl && both->rerollControl);
    EXPECT_FALSE(both->memoryControl);
    EXPECT_TRUE(chatItemModel<MessageControl::Model>(rows[2])->memoryControl);

    // A second pass over its own messages keeps the grouping and the unchanged rows themselves.
    std::vector<ChatItemPtr> again;
    for (const auto& row : rows)
        if (chatItemDate(*row) && row != decorations.embeddedWidgetItem) again.push_back(row);
    const auto second = MessageItemsDecorator().decorate(again, decorations);
    EXPECT_EQ(describe(second), describe(rows));
    EXPECT_EQ(second[1], rows[1]);
}

TEST(MessageItemsDecoratorTests, AnEmptyChatHoldsOnlyTheWidgetAndTyping) {
    MessageDecorations decorations;
    decorations.showsTypingIndicator = true;
    EXPECT_EQ(describe(MessageItemsDecorator().decorate({}, decorations)),
              (std::vector<std::string>{"typing"}));
}

TEST(ChatItemMetricsTests, SpacingAndInsetsFollowTheRowAndItsSuccessor) {
    struct Case {
        const char* name;
        ChatItemPtr item, next;
        ChatLayoutKind layout;
        ChatItemLayoutMetrics metrics;
    };
    MessageControl::Model control;
    control.messageServerId = "S1";
    const auto b = makeChatItem(bot("S1")), b2 = makeChatItem(bot("S2")), u = makeChatItem(user("S3"));
    const auto u2 = makeChatItem(user("S4")), line = makeChatItem(service("L"));
    const auto date = makeChatItem(DateSeparator::Model{"D", platform::Date(0)});
    const auto row = makeChatItem(control), typing = makeChatItem(TypingIndicator::Model{});
    const std::vector<Case> cases{
        {"last row", b, nullptr, ChatLayoutKind::regular, {15, 90, 0}},
        {"bot after bot", b, b2, ChatLayoutKind::regular, {2, 90, 0}},
        {"user after user", u, u2, ChatLayoutKind::regular, {2, 0, 0}},
        {"message and its control", u, row, ChatLayoutKind::wide, {2, 0, 0}},
        {"user after bot", b, u, ChatLayoutKind::compact, {10, 132, 0}},
        {"before a date", u, date, ChatLayoutKind::regular, {20, 0, 0}},
        {"after a date", date, b, ChatLayoutKind::wide, {20, 0, 0}},
        {"after a service line", line, u, ChatLayoutKind::compact, {20, 132, 0}},
        {"after a control", row, typing, ChatLayoutKind::regular, {10, 90, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(itemLayoutMetrics(*c.item, c.next.get(), c.layout), c.metrics);
    }
}

}  // namespace
