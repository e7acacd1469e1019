// The object store against the same work done with raw SQLite prepared statements: importing
// messages, reading the newest page of a chat, and the delay from a commit on another thread to the
// change notification on the main run loop.
#include <ObjectStore/DatabaseInstance.h>

#include <Runtime/RunLoop.h>
#include <Runtime/Thread.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace db = platform::db;

namespace {

struct Chat : db::Model<Chat> {
    std::string id;
    static const db::ObjectSchema& schema() {
        static const auto schema = db::ObjectSchema::of<Chat>("Chat", {{"id", &Chat::id}}, "id");
        return schema;
    }
};

struct Content : db::Model<Content> {
    std::int64_t type = 0;
    std::optional<std::string> text;
    static const db::ObjectSchema& schema() {
        static const auto schema = db::ObjectSchema::embedded<Content>(
            "Content", {{"type", &Content::type}, {"text", &Content::text}});
        return schema;
    }
};

struct Message : db::Model<Message> {
    std::string clientID;
    std::optional<std::string> serverID;
    std::int64_t status = 0;
    double date = 0;
    std::int64_t dateOrder = 0;
    db::Link<Chat> parentChat;
    db::Link<Content> content;
    static const db::ObjectSchema& schema() {
        static const auto schema = db::ObjectSchema::of<Message>("Message",
                                                                 {{"clientID", &Message::clientID},
                                                                  {"serverID", &Message::serverID},
                                                                  {"status", &Message::status},
                                                                  {"date", &Message::date},
                                                                  {"dateOrder", &Message::dateOrder},
                                                                  {"parentChat", &Message::parentChat},
                                                                  {"content", &Message::content}},
                                                                 "clientID");
        return schema;
    }
};

constexpr int chats = 10;

std::filesystem::path freshFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("objectstore-bench-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

db::Configuration configurationIn(const std::filesystem::path& folder) {
    db::Configuration configuration;
    configuration.path = folder / "store.db";
    configuration.classes = {&Message::schema()};
    return configuration;
}

std::shared_ptr<Message> makeMessage(int n, const std::vector<std::shared_ptr<Chat>>& chatObjects) {
    auto message = std::make_shared<Message>();
    message->clientID = "m-" + std::to_string(n);
    message->serverID = "s-" + std::to_string(n);
    message->status = 5;
    message->date = 1700000000.0 + n / 3;
    message->dateOrder = n % 3;
    message->parentChat = chatObjects[static_cast<std::size_t>(n % chats)];
    auto content = std::make_shared<Content>();
    content->text = "Message number " + std::to_string(n) + " of the benchmark conversation.";
    message->content = content;
    return message;
}

std::vector<std::shared_ptr<Chat>> chatObjects(const std::shared_ptr<db::DatabaseInstance>& database) {
    std::vector<std::shared_ptr<Chat>> result;
    database->write([&] {
        for (int c = 0; c < chats; ++c) {
            auto chat = std::make_shared<Chat>();
            chat->id = "chat-" + std::to_string(c);
            database->add(chat, db::UpdatePolicy::update);
            result.push_back(chat);
        }
    });
    return result;
}

void importWithStore(benchmark::State& state, int transactions, int perTransaction) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto folder = freshFolder("import");
        {
            auto database = db::DatabaseInstance::open(configurationIn(folder));
            const auto chatList = chatObjects(database);
            state.ResumeTiming();
            int n = 0;
            for (int t = 0; t < transactions; ++t) {
                database->write([&] {
                    for (int i = 0; i < perTransaction; ++i)
                        database->add(makeMessage(n++, chatList), db::UpdatePolicy::update);
                });
            }
            state.PauseTiming();
        }
        platform::RunLoop::main()->runUntilIdle();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * transactions * perTransaction);
}

// --- raw SQLite with the same tables, indices and statements the work needs

struct Raw {
    sqlite3* db = nullptr;
    explicit Raw(const std::filesystem::path& path) {
        sqlite3_open(path.c_str(), &db);
        exec("PRAGMA journal_mode = WAL");
        exec("PRAGMA synchronous = NORMAL");
        exec("CREATE TABLE IF NOT EXISTS chat (_row INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT)");
        exec("CREATE UNIQUE INDEX IF NOT EXISTS chat_id ON chat (id)");
        exec(
            "CREATE TABLE IF NOT EXISTS content (_row INTEGER PRIMARY KEY AUTOINCREMENT, type INTEGER, text "
            "TEXT)");
        exec(
            "CREATE TABLE IF NOT EXISTS message (_row INTEGER PRIMARY KEY AUTOINCREMENT, clientID TEXT, "
            "serverID TEXT, "
            "status INTEGER, date REAL, dateOrder INTEGER, parentChat INTEGER, content INTEGER)");
        exec("CREATE UNIQUE INDEX IF NOT EXISTS message_client ON message (clientID)");
        exec("CREATE INDEX IF NOT EXISTS message_chat ON message (parentChat)");
    }
    ~Raw() { sqlite3_close(db); }
    void exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        return statement;
    }
};

void importRaw(benchmark::State& state, int transactions, int perTransaction) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto folder = freshFolder("raw-import");
        {
            Raw raw(folder / "raw.db");
            raw.exec("BEGIN");
            for (int c = 0; c < chats; ++c)
                raw.exec(("INSERT INTO chat (id) VALUES ('chat-" + std::to_string(c) + "')").c_str());
            raw.exec("COMMIT");
            auto* findMessage = raw.prepare("SELECT _row, content FROM message WHERE clientID = ?");
            auto* insertContent = raw.prepare("INSERT INTO content (type, text) VALUES (?, ?)");
            auto* insertMessage = raw.prepare(
                "INSERT INTO message (clientID, serverID, status, date, dateOrder, parentChat, content) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)");
            state.ResumeTiming();
            int n = 0;
            for (int t = 0; t < transactions; ++t) {
                raw.exec("BEGIN IMMEDIATE");
                for (int i = 0; i < perTransaction; ++i, ++n) {
                    const auto clientID = "m-" + std::to_string(n);
                    sqlite3_bind_text(findMessage, 1, clientID.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_step(findMessage);
                    sqlite3_reset(findMessage);
                    const auto text =
                        "Message number " + std::to_string(n) + " of the benchmark conversation.";
                    sqlite3_bind_int64(insertContent, 1, 0);
                    sqlite3_bind_text(insertContent, 2, text.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_step(insertContent);
                    sqlite3_reset(insertContent);
                    const auto content = sqlite3_last_insert_rowid(raw.db);
                    const auto serverID = "s-" + std::to_string(n);
                    sqlite3_bind_text(insertMessage, 1, clientID.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(insertMessage, 2, serverID.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_int64(insertMessage, 3, 5);
                    sqlite3_bind_double(insertMessage, 4, 1700000000.0 + n / 3);
                    sqlite3_bind_int64(insertMessage, 5, n % 3);
                    sqlite3_bind_int64(insertMessage, 6, n % chats + 1);
                    sqlite3_bind_int64(insertMessage, 7, content);
                    sqlite3_step(insertMessage);
                    sqlite3_reset(insertMessage);
                }
                raw.exec("COMMIT");
            }
            state.PauseTiming();
            sqlite3_finalize(findMessage);
            sqlite3_finalize(insertContent);
            sqlite3_finalize(insertMessage);
        }
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * transactions * perTransaction);
}

void BM_StoreImport10000InOneTransaction(benchmark::State& state) {
    importWithStore(state, 1, 10000);
}
void BM_RawImport10000InOneTransaction(benchmark::State& state) {
    importRaw(state, 1, 10000);
}
void BM_StoreImport10000In100Transactions(benchmark::State& state) {
    importWithStore(state, 100, 100);
}
void BM_RawImport10000In100Transactions(benchmark::State& state) {
    importRaw(state, 100, 100);
}

// --- the newest 50 messages of a chat, by date and date order, read into objects

struct NewestFixture {
    std::filesystem::path folder = freshFolder("newest");
    std::shared_ptr<db::DatabaseInstance> database = db::DatabaseInstance::open(configurationIn(folder));
    NewestFixture() {
        const auto chatList = chatObjects(database);
        database->write([&] {
            for (int n = 0; n < 10000; ++n) database->add(makeMessage(n, chatList), db::UpdatePolicy::update);
        });
    }
    ~NewestFixture() {
        database.reset();
        platform::RunLoop::main()->runUntilIdle();
        std::filesystem::remove_all(folder);
    }
};

void BM_StoreNewest50OfAChat(benchmark::State& state) {
    NewestFixture fixture;
    for (auto _ : state) {
        fixture.database->refresh();  // a new version each time, so nothing is cached
        const auto page = fixture.database->objects<Message>()
                              .where("parentChat.id = %@", "chat-3")
                              .sorted({{"date", false}, {"dateOrder", false}})
                              .limit(50);
        std::size_t length = 0;
        for (const auto& message : page.toVector()) length += message->content->text->size();
        benchmark::DoNotOptimize(length);
    }
}

void BM_RawNewest50OfAChat(benchmark::State& state) {
    NewestFixture fixture;  // the same file, read through its own connection
    sqlite3* db = nullptr;
    sqlite3_open(fixture.database->path().c_str(), &db);
    sqlite3_stmt* page = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT m._row, m.clientID, m.serverID, m.status, m.date, m.dateOrder, m.parentChat, m.content "
        "FROM Message m LEFT JOIN Chat c ON c._row = m.parentChat WHERE c.id = ? "
        "ORDER BY m.date DESC, m.dateOrder DESC, m._row LIMIT 50",
        -1, &page, nullptr);
    sqlite3_stmt* content = nullptr;
    sqlite3_prepare_v2(db, "SELECT type, text FROM Content WHERE _row = ?", -1, &content, nullptr);
    for (auto _ : state) {
        std::size_t length = 0;
        sqlite3_bind_text(page, 1, "chat-3", -1, SQLITE_STATIC);
        while (sqlite3_step(page) == SQLITE_ROW) {
            Message message;
            message.clientID = reinterpret_cast<const char*>(sqlite3_column_text(page, 1));
            message.serverID = reinterpret_cast<const char*>(sqlite3_column_text(page, 2));
            message.status = sqlite3_column_int64(page, 3);
            message.date = sqlite3_column_double(page, 4);
            message.dateOrder = sqlite3_column_int64(page, 5);
            sqlite3_bind_int64(content, 1, sqlite3_column_int64(page, 7));
            if (sqlite3_step(content) == SQLITE_ROW)
                length += std::string(reinterpret_cast<const char*>(sqlite3_column_text(content, 1))).size();
            sqlite3_reset(content);
        }
        sqlite3_reset(page);
        benchmark::DoNotOptimize(length);
    }
    sqlite3_finalize(page);
    sqlite3_finalize(content);
    sqlite3_close(db);
}

// --- from a commit on a writer thread to the notification on the main run loop

void BM_StoreCommitToMainThreadNotification(benchmark::State& state) {
    const auto folder = freshFolder("latency");
    const auto configuration = configurationIn(folder);
    {
        auto database = db::DatabaseInstance::open(configuration);
        const auto chatList = chatObjects(database);
        std::atomic<int> notified = 0;
        auto token = database->objects<Message>()
                         .where("parentChat.id = %@", "chat-1")
                         .observe([&](const auto&, const db::CollectionChange& change) {
                             if (!change.initial) ++notified;
                         });
        platform::RunLoop::main()->runUntilIdle();
        std::shared_ptr<db::DatabaseInstance> instance;  // outlives the writer thread that uses it
        std::shared_ptr<Chat> chat;
        platform::Thread writer("writer");
        writer.post([&] {
            instance = db::DatabaseInstance::open(configuration);
            chat = instance->object<Chat>("chat-1");
        });
        int n = 0;
        for (auto _ : state) {
            const int expected = notified + 1;
            std::chrono::steady_clock::time_point committed;
            std::atomic<bool> done = false;
            writer.post([&, id = n] {
                instance->beginWrite();
                auto message = makeMessage(id, chatList);
                message->parentChat = chat;
                instance->add(message);
                committed = std::chrono::steady_clock::now();
                instance->commitWrite();
                done = true;
            });
            ++n;
            platform::RunLoop::main()->runUntil([&] { return notified >= expected && done; });
            const auto delivered = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(delivered - committed).count());
        }
        writer.post([&] {
            chat.reset();
            instance.reset();
        });
    }
    platform::RunLoop::main()->runUntilIdle();
    std::filesystem::remove_all(folder);
}

// The same delay for the newest 50 messages of the whole store (10,000 stored): the notification
// places the new message among the rows it delivered before instead of reading the page again.
void BM_StoreCommitToNewest50Notification(benchmark::State& state) {
    NewestFixture fixture;
    const auto configuration = configurationIn(fixture.folder);
    std::atomic<int> notified = 0;
    auto token = fixture.database->objects<Message>()
                     .sorted({{"date", false}, {"dateOrder", false}})
                     .limit(50)
                     .observe([&](const auto& page, const db::CollectionChange& change) {
                         if (!change.initial && page.count() == 50) ++notified;
                     });
    platform::RunLoop::main()->runUntilIdle();
    std::shared_ptr<db::DatabaseInstance> instance;  // outlives the writer thread that uses it
    platform::Thread writer("writer");
    writer.post([&] { instance = db::DatabaseInstance::open(configuration); });
    int n = 10000;
    for (auto _ : state) {
        const int expected = notified + 1;
        std::chrono::steady_clock::time_point committed;
        std::atomic<bool> done = false;
        writer.post([&, id = n] {
            instance->beginWrite();
            auto message = std::make_shared<Message>();
            message->clientID = "m-" + std::to_string(id);
            message->date = 1800000000.0 + id;
            instance->add(message);
            committed = std::chrono::steady_clock::now();
            instance->commitWrite();
            done = true;
        });
        ++n;
        platform::RunLoop::main()->runUntil([&] { return notified >= expected && done; });
        const auto delivered = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(delivered - committed).count());
    }
    writer.post([&] { instance.reset(); });
}

// The least a hand-written observer does: hop to the main loop and read the chat's rows again.
void BM_RawCommitToMainThreadRead(benchmark::State& state) {
    const auto folder = freshFolder("raw-latency");
    {
        Raw reader(folder / "raw.db");
        reader.exec("INSERT INTO chat (id) VALUES ('chat-0'), ('chat-1')");
        auto* rows = reader.prepare(
            "SELECT m._row FROM message m LEFT JOIN chat c ON c._row = m.parentChat WHERE c.id = 'chat-1' "
            "ORDER BY m._row");
        std::unique_ptr<Raw> raw;  // outlives the writer thread that uses it
        platform::Thread writer("writer");
        writer.post([&] { raw = std::make_unique<Raw>(folder / "raw.db"); });
        std::atomic<int> notified = 0;
        std::size_t count = 0;
        int n = 0;
        for (auto _ : state) {
            const int expected = notified + 1;
            std::chrono::steady_clock::time_point committed;
            writer.post([&, id = n] {
                raw->exec("BEGIN IMMEDIATE");
                raw->exec(
                    ("INSERT INTO message (clientID, parentChat) VALUES ('m-" + std::to_string(id) + "', 2)")
                        .c_str());
                committed = std::chrono::steady_clock::now();
                raw->exec("COMMIT");
                platform::RunLoop::main()->post([&] {
                    count = 0;
                    while (sqlite3_step(rows) == SQLITE_ROW) ++count;
                    sqlite3_reset(rows);
                    ++notified;
                });
            });
            ++n;
            platform::RunLoop::main()->runUntil([&] { return notified >= expected; });
            const auto delivered = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(delivered - committed).count());
        }
        benchmark::DoNotOptimize(count);
        writer.post([&] { raw.reset(); });
        sqlite3_finalize(rows);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_StoreImport10000InOneTransaction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawImport10000InOneTransaction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreImport10000In100Transactions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawImport10000In100Transactions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreNewest50OfAChat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawNewest50OfAChat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreCommitToMainThreadNotification)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreCommitToNewest50Notification)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawCommitToMainThreadRead)->UseManualTime()->Unit(benchmark::kMicrosecond);
