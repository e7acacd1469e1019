#include "TestModel.h"

#include <ObjectStore/Error.h>

#include <Runtime/Diagnostics.h>
#include <Runtime/Thread.h>

#include <sqlite3.h>
#include <sys/resource.h>

#include <fstream>
#include <latch>
#include <thread>

namespace objectstore_test {
namespace {

class ConfigurationTests : public StoreTest {
protected:
    ConfigurationTests() {
        platform::setDiagnosticSink([this](platform::DiagnosticLevel, std::string_view message) {
            diagnostics_.emplace_back(message);
        });
    }
    ~ConfigurationTests() override { platform::setDiagnosticSink({}); }

    void storeOneMessage() {
        auto database = open();
        database->write([&] { database->add(makeMessage("kept")); });
    }

    std::vector<std::string> diagnostics_;
};

TEST_F(ConfigurationTests, StoredObjectsOutliveTheInstance) {
    storeOneMessage();
    EXPECT_EQ(open()->objects<Message>().count(), 1u);
    EXPECT_TRUE(diagnostics_.empty());
}

TEST_F(ConfigurationTests, AFileThatDoesNotMatchIsDeletedOnlyWhenAllowed) {
    struct Case {
        const char* name;
        std::function<void(db::Configuration&)> change;  // applied after one message was stored
        bool corruptFile;
        db::ErrorCode refusal;
    };
    const Case cases[] = {
        {"new schema version", [](db::Configuration& c) { c.schemaVersion = 2; }, false,
         db::ErrorCode::schemaMismatch},
        {"other classes", [](db::Configuration& c) { c.classes = {&Chat::schema()}; }, false,
         db::ErrorCode::schemaMismatch},
        {"not a database", [](db::Configuration&) {}, true, db::ErrorCode::fileAccess},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        diagnostics_.clear();
        storeOneMessage();
        if (c.corruptFile) {
            std::filesystem::remove(configuration_.path.string() + "-wal");
            std::ofstream(configuration_.path, std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
        }
        auto changed = configuration_;
        c.change(changed);

        try {
            db::DatabaseInstance::open(changed);
            ADD_FAILURE() << "opened";
        } catch (const db::Error& error) {
            EXPECT_EQ(error.code(), c.refusal);
        }
        EXPECT_TRUE(std::filesystem::exists(changed.path));  // refused, not deleted

        changed.deleteIfMigrationNeeded = true;
        auto database = db::DatabaseInstance::open(changed);
        EXPECT_EQ(database->objects<Chat>().count(), 0u);
        database->write([&] { database->add(std::make_shared<Chat>()); });
        ASSERT_EQ(diagnostics_.size(), 1u);
        EXPECT_NE(diagnostics_[0].find(changed.path.string()), std::string::npos);
        // A file that is no database is kept aside, not deleted.
        EXPECT_EQ(std::filesystem::exists(changed.path.string() + ".corrupt"), c.corruptFile);
    }
}

// Failures that can pass (no free descriptors, a journal that cannot be made) are errors: the file and
// everything in it stay, even where a mismatching file may be deleted, and a later open finds it all.
TEST_F(ConfigurationTests, AFileThatCannotBeOpenedForAMomentIsKept) {
    struct Case {
        const char* name;
        std::function<std::function<void()>()> breakOpening;  // returns what mends it
    };
    const Case cases[] = {
        {"no free file descriptors",
         [] {
             rlimit previous{};
             ::getrlimit(RLIMIT_NOFILE, &previous);
             rlimit exhausted = previous;
             exhausted.rlim_cur = 0;  // the listing counts its own descriptor, closed once it ends
             for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
                 (void)entry;
                 ++exhausted.rlim_cur;
             }
             --exhausted.rlim_cur;
             ::setrlimit(RLIMIT_NOFILE, &exhausted);
             return std::function<void()>([previous] { ::setrlimit(RLIMIT_NOFILE, &previous); });
         }},
        {"journal path taken by a folder",
         [this] {
             const auto wal = configuration_.path.string() + "-wal";
             std::filesystem::remove(wal);
             std::filesystem::create_directory(wal);
             return std::function<void()>([wal] { std::filesystem::remove(wal); });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        storeOneMessage();
        platform::RunLoop::main()->runUntilIdle();
        auto configuration = configuration_;
        configuration.deleteIfMigrationNeeded = true;

        const auto mend = c.breakOpening();
        EXPECT_THROW(db::DatabaseInstance::open(configuration), db::Error);
        mend();

        EXPECT_FALSE(std::filesystem::exists(configuration.path.string() + ".corrupt"));
        EXPECT_EQ(db::DatabaseInstance::open(configuration)->objects<Message>().count(), 1u);
    }
}

TEST_F(ConfigurationTests, AFileFoundDamagedWhileOpenIsMovedAsideAtItsNextOpening) {
    auto configuration = configuration_;
    configuration.deleteIfMigrationNeeded = true;
    {
        auto database = db::DatabaseInstance::open(configuration);
        database->write([&] {
            for (int i = 0; i < 300; ++i) {
                auto message = makeMessage("m" + std::to_string(i));
                message->memory = db::Bytes(1000, 0x42);
                database->add(message);
            }
        });
    }
    platform::RunLoop::main()->runUntilIdle();
    // The second half of the file holds messages only: it opens, and reading the messages fails.
    const auto size = std::filesystem::file_size(configuration.path);
    {
        std::fstream file(configuration.path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(size / 2));
        const std::string damage(size - size / 2, '\xa5');
        file.write(damage.data(), static_cast<std::streamsize>(damage.size()));
    }
    {
        auto database = db::DatabaseInstance::open(configuration);
        EXPECT_THROW(
            {
                for (const auto& message : database->objects<Message>().toVector()) (void)message->memory;
            },
            db::Error);
    }
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_TRUE(diagnostics_.empty());

    {
        auto database = db::DatabaseInstance::open(configuration);
        EXPECT_EQ(database->objects<Message>().count(), 0u);
        database->write([&] { database->add(makeMessage("after")); });
    }
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_TRUE(std::filesystem::exists(configuration.path.string() + ".corrupt"));
    ASSERT_EQ(diagnostics_.size(), 1u);
    EXPECT_NE(diagnostics_[0].find(configuration.path.string()), std::string::npos);
    // Set aside once: the new file is kept from then on.
    EXPECT_EQ(db::DatabaseInstance::open(configuration)->objects<Message>().count(), 1u);
}

TEST_F(ConfigurationTests, EachThreadHasItsOwnInstance) {
    auto database = open();
    EXPECT_EQ(open(), database);
    EXPECT_EQ(database->path(), std::filesystem::absolute(configuration_.path));
    std::shared_ptr<db::DatabaseInstance> other;
    {
        platform::Thread thread("other");
        thread.post([&] { other = open(); });
    }
    EXPECT_NE(other, database);
    other.reset();

    auto changed = configuration_;
    changed.schemaVersion = 7;
    EXPECT_THROW(db::DatabaseInstance::open(changed), db::Error);  // open with another schema
}

TEST_F(ConfigurationTests, TheDefaultInstanceOpensTheDefaultConfiguration) {
    const auto previous = db::Configuration::defaultConfiguration();
    db::Configuration::setDefaultConfiguration(configuration_);
    storeOneMessage();
    EXPECT_EQ(db::DatabaseInstance::defaultInstance()->objects<Message>().first()->clientID, "kept");
    db::Configuration::setDefaultConfiguration(previous);
}

// A thread may keep its default instance between calls, but a call never reads an old version or an
// old file: a thread that runs no loop of its own sees a commit made since its last call, and a file
// deleted and made again under the same configuration is the one read and written.
TEST_F(ConfigurationTests, TheDefaultInstanceReadsTheNewestVersionOfTheCurrentFile) {
    const auto previous = db::Configuration::defaultConfiguration();
    db::Configuration::setDefaultConfiguration(configuration_);
    const auto stored = [] { return db::DatabaseInstance::defaultInstance()->objects<Message>().count(); };

    std::size_t before = 99;
    std::size_t after = 99;
    std::latch readOnce(1);
    std::latch written(1);
    std::thread reader([&] {
        before = stored();
        readOnce.count_down();
        written.wait();
        after = stored();
    });
    readOnce.wait();
    storeOneMessage();
    written.count_down();
    reader.join();
    EXPECT_EQ(before, 0u);
    EXPECT_EQ(after, 1u);

    EXPECT_EQ(stored(), 1u);
    platform::RunLoop::main()->runUntilIdle();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    db::Configuration::setDefaultConfiguration(configuration_);
    EXPECT_EQ(stored(), 0u);
    auto database = db::DatabaseInstance::defaultInstance();
    database->write([&] { database->add(makeMessage("new")); });
    database.reset();
    std::size_t onAnotherThread = 0;
    {
        platform::Thread thread("other");
        thread.post([&] { onAnotherThread = open()->objects<Message>().count(); });
    }
    EXPECT_EQ(onAnotherThread, 1u);
    db::Configuration::setDefaultConfiguration(previous);
}

// An instance still open on a deleted file does not stand for the file made again at its path.
TEST_F(ConfigurationTests, AFileMadeAgainWhileTheOldOneIsOpenIsCheckedAndGivenItsTables) {
    auto old = open();
    old->write([&] { old->add(makeMessage("old")); });
    platform::RunLoop::main()->runUntilIdle();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::size_t stored = 99;
    {
        platform::Thread thread("other");
        thread.post([&] {
            auto database = open();
            database->write([&] { database->add(makeMessage("new")); });
            stored = database->objects<Message>().count();
        });
    }
    EXPECT_EQ(stored, 1u);
    EXPECT_EQ(old->objects<Message>().count(), 1u);  // the old one still reads its own file
}

}  // namespace
}  // namespace objectstore_test

namespace objectstore_test {
namespace {

struct Note : db::Model<Note> {
    std::string id;
    double date = 0;
    static const db::ObjectSchema& plain() {
        static const auto schema =
            db::ObjectSchema::of<Note>("Note", {{"id", &Note::id}, {"date", &Note::date}}, "id");
        return schema;
    }
    static const db::ObjectSchema& schema() {
        static const auto schema =
            db::ObjectSchema::of<Note>("Note", {{"id", &Note::id}, {"date", &Note::date}}, "id")
                .indexed({"date", "id"});
        return schema;
    }
};

std::vector<std::string> indexNames(const std::filesystem::path& path) {
    sqlite3* connection = nullptr;
    sqlite3_open(path.c_str(), &connection);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(
        connection, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Note' ORDER BY name",
        -1, &statement, nullptr);
    std::vector<std::string> names;
    while (sqlite3_step(statement) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return names;
}

// Indices are no part of the stored schema: a file an earlier build made without one keeps its objects
// and gets the index when opened.
TEST_F(ConfigurationTests, AnIndexIsAddedToAFileMadeWithoutIt) {
    configuration_.classes = {&Note::plain()};
    configuration_.deleteIfMigrationNeeded = true;
    {
        auto database = open();
        auto note = std::make_shared<Note>();
        note->id = "n1";
        database->write([&] { database->add(note); });
    }
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(indexNames(configuration_.path), std::vector<std::string>{"Note.primaryKey"});

    configuration_.classes = {&Note::schema()};
    auto database = open();
    EXPECT_NE(database->object<Note>("n1"), nullptr);
    EXPECT_TRUE(diagnostics_.empty());
    EXPECT_EQ(indexNames(configuration_.path),
              (std::vector<std::string>{"Note.date.id.index", "Note.primaryKey"}));
}

TEST_F(ConfigurationTests, OnlyStoredPropertiesCanBeIndexed) {
    for (const auto& properties : {std::vector<std::string>{}, std::vector<std::string>{"nosuch"},
                                   std::vector<std::string>{"clientID", "tags"}}) {
        EXPECT_THROW(db::ObjectSchema::of<Message>(
                         "Indexed", {{"clientID", &Message::clientID}, {"tags", &Message::tags}})
                         .indexed(properties),
                     db::Error);
    }
}

}  // namespace
}  // namespace objectstore_test
