#include "TestModel.h"

#include <ObjectStore/Error.h>

#include <set>
#include <tuple>

namespace objectstore_test {
namespace {

class QueryTests : public StoreTest {
protected:
    // Two chats; messages m1..m5 with dates, statuses and server ids to filter on.
    void SetUp() override {
        database_ = open();
        auto chatA = std::make_shared<Chat>();
        chatA->id = "A";
        auto chatB = std::make_shared<Chat>();
        chatB->id = "B";
        auto preview = std::make_shared<Preview>();
        preview->mediaURL = "https://example.org/cat";
        preview->title = "Cat Pictures";
        struct Row {
            const char* id;
            std::shared_ptr<Chat> chat;
            double date;
            std::int64_t order;
            std::int64_t status;
            std::optional<std::string> serverID;
        };
        const Row rows[] = {{"m1", chatA, 10, 0, 1, "s-100"},
                            {"m2", chatA, 20, 1, 5, "s-200"},
                            {"m3", chatA, 20, 0, 4, std::nullopt},
                            {"m4", chatB, 30, 0, 1, "x-300"},
                            {"m5", chatA, 5, 0, 5, "S-500"}};
        database_->write([&] {
            for (const auto& row : rows) {
                auto message = makeMessage(row.id, row.date, row.order);
                message->parentChat = row.chat;
                message->status = row.status;
                message->serverID = row.serverID;
                message->incoming = row.status == 5;
                if (std::string(row.id) == "m2") message->mediaPreview = preview;
                database_->add(message, db::UpdatePolicy::update);
            }
        });
    }

    static std::vector<std::string> ids(const db::Results<Message>& results) {
        std::vector<std::string> ids;
        for (const auto& message : results) ids.push_back(message->clientID);
        return ids;
    }

    std::shared_ptr<db::DatabaseInstance> database_;
};

TEST_F(QueryTests, PredicatesSelectTheMatchingObjects) {
    struct Case {
        db::Predicate predicate;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {db::Predicate("parentChat.id = %@", "A"), {"m1", "m2", "m3", "m5"}},
        {db::Predicate("%K = %@", "serverID", "s-200"), {"m2"}},
        {db::Predicate("serverID == nil"), {"m3"}},
        {db::Predicate("serverID != nil AND status == 1"), {"m1", "m4"}},
        {db::Predicate("status != 1"), {"m2", "m3", "m5"}},
        {db::Predicate("date >= 20 && date < 30"), {"m2", "m3"}},
        {db::Predicate("20 <= date"), {"m2", "m3", "m4"}},
        {db::Predicate("status IN %@", std::vector<int>{4, 5}), {"m2", "m3", "m5"}},
        {db::Predicate("NOT (%K IN %@)", "clientID", std::set<std::string>{"m1", "m2"}), {"m3", "m4", "m5"}},
        {db::Predicate("!(clientID IN %@)", std::vector<std::string>{}), {"m1", "m2", "m3", "m4", "m5"}},
        {db::Predicate("clientID IN {'m1', 'm4'}"), {"m1", "m4"}},
        {db::Predicate("serverID BEGINSWITH 's-'"), {"m1", "m2"}},
        {db::Predicate("serverID BEGINSWITH[c] 's-'"), {"m1", "m2", "m5"}},
        {db::Predicate("serverID ENDSWITH '00'"), {"m1", "m2", "m4", "m5"}},
        {db::Predicate("serverID CONTAINS %@", "30"), {"m4"}},
        {db::Predicate("mediaPreview.title CONTAINS[c] 'cat'"), {"m2"}},
        {db::Predicate("incoming == true OR status = 4"), {"m2", "m3", "m5"}},
        {db::Predicate("incoming = NO"), {"m1", "m3", "m4"}},
        {db::Predicate("status = 1 OR status = 4 AND date > 15"), {"m1", "m3", "m4"}},
        {db::Predicate("(status = 1 OR status = 4) AND date > 15"), {"m3", "m4"}},
        {db::Predicate("serverID = 'it\\'s'"), {}},
        {db::Predicate::all({db::Predicate("status = 1"), db::Predicate("parentChat.id = %@", "B")}), {"m4"}},
        {db::Predicate(), {"m1", "m2", "m3", "m4", "m5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.predicate.format());
        EXPECT_EQ(ids(database_->objects<Message>().where(c.predicate)), c.expected);
    }
}

// A query written again with other values is parsed once and bound anew: each run must see its own
// values, whatever the earlier runs of the same format bound.
TEST_F(QueryTests, AQueryWrittenAgainSeesItsOwnValues) {
    struct Run {
        std::vector<db::Value> arguments;
        std::vector<std::string> expected;
    };
    struct Case {
        const char* format;
        std::vector<Run> runs;
    };
    using Values = std::vector<db::Value>;
    const Case cases[] = {
        {"parentChat.id = %@ AND date = %@",
         {{{"A", 20.0}, {"m2", "m3"}}, {{"B", 30.0}, {"m4"}}, {{"A", 30.0}, {}}}},
        {"serverID = %@", {{{"s-100"}, {"m1"}}, {{db::Value()}, {"m3"}}, {{"s-200"}, {"m2"}}}},
        // Each list is one argument, made a value explicitly: `{Values{…}}` alone reads as a copy of the
        // list under clang and as a list of one under g++.
        {"status IN %@",
         {{{db::Value(Values{1})}, {"m1", "m4"}},
          {{db::Value(Values{4, 5})}, {"m2", "m3", "m5"}},
          {{db::Value(Values{})}, {}},
          {{db::Value(Values{5})}, {"m2", "m5"}}}},
        {"%K = %@", {{{"status", 4}, {"m3"}}, {{"clientID", "m5"}, {"m5"}}, {{"status", 1}, {"m1", "m4"}}}},
        {"clientID IN {%@, 'm3', %@}", {{{"m1", "m2"}, {"m1", "m2", "m3"}}, {{"m5", "m9"}, {"m3", "m5"}}}},
        {"serverID ENDSWITH[c] %@ AND status >= %@",
         {{{"00", 1}, {"m1", "m2", "m4", "m5"}}, {{"300", 1}, {"m4"}}}},
    };
    for (const auto& c : cases) {
        for (const auto& run : c.runs) {
            SCOPED_TRACE(std::string(c.format) + " run " + std::to_string(&run - c.runs.data()));
            EXPECT_EQ(ids(database_->objects<Message>().where(db::Predicate(c.format, run.arguments))),
                      run.expected);
        }
    }
    // Two predicates of one query keep their own arguments apart.
    for (const auto& [chat, status, expected] : {std::tuple{"A", 5, std::vector<std::string>{"m2", "m5"}},
                                                 std::tuple{"B", 1, std::vector<std::string>{"m4"}}}) {
        EXPECT_EQ(
            ids(database_->objects<Message>().where("parentChat.id = %@", chat).where("status = %@", status)),
            expected);
    }
}

TEST_F(QueryTests, ObjectsAreComparedByIdentity) {
    auto chatB = database_->object<Chat>("B");
    EXPECT_EQ(ids(database_->objects<Message>().where("parentChat = %@", chatB)),
              std::vector<std::string>{"m4"});
    EXPECT_EQ(ids(database_->objects<Message>().where("parentChat = nil")), std::vector<std::string>{});
    auto unstored = std::make_shared<Chat>();
    EXPECT_TRUE(database_->objects<Message>().where("parentChat = %@", unstored).empty());
}

TEST_F(QueryTests, SortsByKeyPathsInOrder) {
    const auto newestFirst = database_->objects<Message>()
                                 .where("parentChat.id = %@", "A")
                                 .sorted({{"date", false}, {"dateOrder", false}});
    EXPECT_EQ(ids(newestFirst), (std::vector<std::string>{"m2", "m3", "m1", "m5"}));
    EXPECT_EQ(ids(newestFirst.limit(2)), (std::vector<std::string>{"m2", "m3"}));
    EXPECT_EQ(newestFirst.first()->clientID, "m2");
    EXPECT_EQ(newestFirst.last()->clientID, "m5");
    EXPECT_EQ(ids(database_->objects<Message>().sorted({{"parentChat.id", false}, {"date", true}})),
              (std::vector<std::string>{"m4", "m5", "m1", "m2", "m3"}));
}

TEST_F(QueryTests, ResultsFollowTheWritesOfTheirInstance) {
    const auto pending = database_->objects<Message>().where("status = 1");
    EXPECT_EQ(pending.count(), 2u);
    database_->write([&] {
        auto message = database_->object<Message>("m1");
        message->status = 4;
        database_->add(message);
        EXPECT_EQ(pending.count(), 1u);
    });
    EXPECT_EQ(ids(pending), std::vector<std::string>{"m4"});
    database_->write([&] { database_->remove(pending); });
    EXPECT_EQ(database_->objects<Message>().count(), 4u);
}

TEST_F(QueryTests, QueriesThatDoNotFitTheSchemaAreRefused) {
    const char* formats[] = {
        "nosuch = 1",  "parentChat.nosuch = 1", "status.value = 1", "status ==",   "status = 'open",
        "status = %@", "tags.value = 'x'",      "status LIKE 1",    "(status = 1", "status = 1 status = 2"};
    for (const char* format : formats) {
        SCOPED_TRACE(format);
        try {
            database_->objects<Message>().where(db::Predicate(format));
            ADD_FAILURE() << "accepted";
        } catch (const db::Error& error) {
            EXPECT_EQ(error.code(), db::ErrorCode::invalidQuery);
        }
    }
    EXPECT_THROW(database_->objects<Message>().where("status = %@", 1, 2), db::Error);
    EXPECT_THROW(database_->objects<Message>().sorted("parentChat.nosuch"), db::Error);
}

}  // namespace
}  // namespace objectstore_test
