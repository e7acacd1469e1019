// The entity layer's share of the store's work, each beside its floor in the same run: messages
// imported through write operations (with the import rules) against raw SQLite prepared inserts of
// the same rows into the same tables in one transaction; a page of 100 wire messages mapped to
// entities against parsing its JSON text; the newest page of a chat read as message entities; and the
// delay from a write's commit on the store's private thread to the change notification on the main
// run loop.
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Services/Entities/QZEntityMapperService.h>

#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/Clock.h>
#include <Runtime/RunLoop.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace db = platform::db;
using namespace mirevan;

namespace {

constexpr int chats = 10;

// A default database in a fresh Documents folder, the storage service, and the signed-in profile.
struct Store {
    std::filesystem::path documents;
    std::unique_ptr<QZEntityStorageService> storage;

    explicit Store(const char* name)
        : documents(std::filesystem::temp_directory_path() /
                    ("entitystore-bench-" + std::to_string(::getpid()) + "-" + name)) {
        std::filesystem::remove_all(documents);
        std::filesystem::create_directories(documents);
        configureDefaultDatabase(documents);
        storage = std::make_unique<QZEntityStorageService>();
        auto profile = std::make_shared<QZUserProfileEntity>();
        profile->id = "user-1";
        wait(
            storage->write([profile](db::DatabaseInstance& d) { d.add(profile, db::UpdatePolicy::update); }));
    }
    ~Store() {
        storage.reset();
        platform::RunLoop::main()->runUntilIdle();
        std::filesystem::remove_all(documents);
    }

    static void wait(const platform::SignalProducer<platform::Void, platform::ErrorObject>& write) {
        bool done = false;
        write.subscribeNext(
            nullptr, [&](platform::ErrorObject) { done = true; }, [&] { done = true; });
        platform::RunLoop::main()->runUntil([&] { return done; });
    }
};

std::shared_ptr<QZMessageEntity> makeMessage(int n) {
    auto message = std::make_shared<QZMessageEntity>();
    message->clientID = "m-" + std::to_string(n);
    message->serverID = "s-" + std::to_string(n);
    message->parentChatId = "chat-" + std::to_string(n % chats);
    message->authorID = "bot-1";
    message->nature = "Robot";
    message->date = platform::Date(1700000000.0 + n / 3);
    message->dateOrder = n % 3;
    auto content = std::make_shared<QZMessageContentEntity>();
    content->text = "Message number " + std::to_string(n) + " of the benchmark conversation.";
    message->content = content;
    return message;
}

std::vector<std::shared_ptr<QZBaseEntity>> makePage(int first, int count) {
    std::vector<std::shared_ptr<QZBaseEntity>> page;
    page.reserve(static_cast<std::size_t>(count));
    for (int n = first; n < first + count; ++n) page.push_back(makeMessage(n));
    return page;
}

void importThroughWriteOperations(benchmark::State& state, int pages, int perPage) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            Store store("import");
            std::vector<std::vector<std::shared_ptr<QZBaseEntity>>> batches;
            for (int p = 0; p < pages; ++p) batches.push_back(makePage(p * perPage, perPage));
            state.ResumeTiming();
            std::optional<platform::SignalProducer<platform::Void, platform::ErrorObject>> last;
            for (auto& batch : batches)
                last = store.storage->storageOperation()
                           .beginWriteTransaction()
                           .importObjects(std::move(batch))
                           .commitWriteTransaction()
                           .execute();
            Store::wait(*last);  // writes run in order on the one private thread
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * pages * perPage);
}

void BM_EntityImport10000InOneTransaction(benchmark::State& state) {
    importThroughWriteOperations(state, 1, 10000);
}
void BM_EntityImport10000In100Transactions(benchmark::State& state) {
    importThroughWriteOperations(state, 100, 100);
}

// The same rows the import stores (a content row and a message row per message, every column bound),
// written by hand into the store's own tables: a lookup of the client id, then two prepared inserts.
void BM_RawImport10000InOneTransaction(benchmark::State& state) {
    constexpr int count = 10000;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Store store("raw-import");
            const auto path = db::DatabaseInstance::defaultInstance()->path();
            sqlite3* raw = nullptr;
            sqlite3_open(path.c_str(), &raw);
            sqlite3_busy_timeout(raw, 5000);
            const auto columns = [&](const char* table) {
                std::vector<std::string> names;
                sqlite3_stmt* info = nullptr;
                sqlite3_prepare_v2(raw, (std::string("PRAGMA table_info(\"") + table + "\")").c_str(), -1,
                                   &info, nullptr);
                while (sqlite3_step(info) == SQLITE_ROW)
                    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
                sqlite3_finalize(info);
                names.erase(names.begin());  // the row id
                return names;
            };
            const auto insert = [&](const char* table, const std::vector<std::string>& names) {
                std::string sql = std::string("INSERT INTO \"") + table + "\" (";
                std::string values;
                for (std::size_t i = 0; i < names.size(); ++i) {
                    sql += (i ? ", \"" : "\"") + names[i] + "\"";
                    values += i ? ", ?" : "?";
                }
                sqlite3_stmt* statement = nullptr;
                sqlite3_prepare_v2(raw, (sql + ") VALUES (" + values + ")").c_str(), -1, &statement, nullptr);
                return statement;
            };
            const auto messageColumns = columns("QZMessageEntity");
            const auto contentColumns = columns("QZMessageContentEntity");
            auto* findMessage = [&] {
                sqlite3_stmt* statement = nullptr;
                sqlite3_prepare_v2(raw, "SELECT _row FROM \"QZMessageEntity\" WHERE \"clientID\" = ?", -1,
                                   &statement, nullptr);
                return statement;
            }();
            auto* insertContent = insert("QZMessageContentEntity", contentColumns);
            auto* insertMessage = insert("QZMessageEntity", messageColumns);
            sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (int c = 0; c < chats; ++c)
                sqlite3_exec(
                    raw,
                    ("INSERT INTO \"QZChatEntity\" (\"id\") VALUES ('chat-" + std::to_string(c) + "')")
                        .c_str(),
                    nullptr, nullptr, nullptr);
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
            const auto messages = makePage(0, count);
            state.ResumeTiming();

            sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (const auto& entity : messages) {
                const auto& message = static_cast<const QZMessageEntity&>(*entity);
                sqlite3_bind_text(findMessage, 1, message.clientID.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_step(findMessage);
                sqlite3_reset(findMessage);
                for (std::size_t i = 0; i < contentColumns.size(); ++i) {
                    const int index = static_cast<int>(i) + 1;
                    if (contentColumns[i] == "text")
                        sqlite3_bind_text(insertContent, index, message.content->text->c_str(), -1,
                                          SQLITE_TRANSIENT);
                    else
                        sqlite3_bind_int64(insertContent, index, 0);
                }
                sqlite3_step(insertContent);
                sqlite3_reset(insertContent);
                const auto content = sqlite3_last_insert_rowid(raw);
                for (std::size_t i = 0; i < messageColumns.size(); ++i) {
                    const int index = static_cast<int>(i) + 1;
                    const auto& name = messageColumns[i];
                    const auto text = [&](const std::string& value) {
                        sqlite3_bind_text(insertMessage, index, value.c_str(), -1, SQLITE_TRANSIENT);
                    };
                    if (name == "clientID")
                        text(message.clientID);
                    else if (name == "serverID")
                        text(*message.serverID);
                    else if (name == "parentChatId")
                        text(*message.parentChatId);
                    else if (name == "authorID")
                        text(*message.authorID);
                    else if (name == "nature")
                        text(*message.nature);
                    else if (name == "date")
                        sqlite3_bind_double(insertMessage, index, message.date.timeIntervalSince1970());
                    else if (name == "dateOrder")
                        sqlite3_bind_int64(insertMessage, index, message.dateOrder);
                    else if (name == "status")
                        sqlite3_bind_int64(insertMessage, index, 5);
                    else if (name == "content")
                        sqlite3_bind_int64(insertMessage, index, content);
                    else if (name == "parentChat")
                        sqlite3_bind_int64(insertMessage, index,
                                           std::stoi(message.parentChatId->substr(5)) + 1);
                    else
                        sqlite3_bind_null(insertMessage, index);
                }
                sqlite3_step(insertMessage);
                sqlite3_reset(insertMessage);
            }
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
            state.PauseTiming();
            sqlite3_finalize(findMessage);
            sqlite3_finalize(insertContent);
            sqlite3_finalize(insertMessage);
            sqlite3_close(raw);
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// A page of 100 wire messages as the socket and the history request deliver them.
std::string messagePageText() {
    auto page = nlohmann::json::array();
    for (int n = 0; n < 100; ++n) {
        char timestamp[40];
        std::snprintf(timestamp, sizeof timestamp, "2024-03-05T14:%02d:%02d.512Z", n / 60, n % 60);
        page.push_back({
            {"id", "6f1c2a9e4b7d3e0012a4" + std::to_string(100000 + n)},
            {"meta",
             {{"client_token", "3F2504E0-4F89-41D3-9A0C-0305E82" + std::to_string(10000 + n)},
              {"chat_id", "6f1c2a9e4b7d3e0012a4c9a7"},
              {"bot_id", "6f1c2a9e4b7d3e0012a4c902"},
              {"author_id", n % 2 ? "6f1c2a9e4b7d3e0012a4c902" : "6f1c2a9e4b7d3e0012a4c001"},
              {"nature", n % 2 ? "Robot" : "Customer"},
              {"timestamp", timestamp},
              {"customized", false},
              {"permitted_actions",
               {"Like", "Downvote", "Upvote", "Love", "Funny", "Meaningless", "Offensive"}}}},
            {"content",
             {{"type", "text"},
              {"text", "Message number " + std::to_string(n) + " of the benchmark conversation."},
              {"duration", 0},
              {"images", nlohmann::json::array()}}},
            {"status", 3},
            {"effects", {{"hideInput", false}}},
            {"blurred", false},
            {"blurred_type", "default"},
            {"avatarEmotion", {{"name", "smile"}}},
            {"uses_memory", true},
            {"request_advanced_ai", false},
            {"uses_advanced_ai", false},
            {"reroll_available", true},
            {"reroll_type", "initial"},
        });
    }
    return page.dump();
}

void BM_ParseMessagePage(benchmark::State& state) {
    const auto text = messagePageText();
    for (auto _ : state) {
        auto page = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(page);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

void BM_MapMessagePage(benchmark::State& state) {
    const auto page = nlohmann::json::parse(messagePageText());
    // A mapping that drops messages or their fields would be fast for nothing: check one first.
    const auto mapped = QZEntityMapperService::mapEntities(QZMessageEntity::schema(), page);
    const auto* last =
        mapped.size() == 100 ? dynamic_cast<const QZMessageEntity*>(mapped.back().get()) : nullptr;
    if (!last || last->serverID != page.back()["id"].get<std::string>() || !last->content ||
        last->content->text != page.back()["content"]["text"].get<std::string>()) {
        state.SkipWithError("the page did not map to its 100 messages");
        return;
    }
    for (auto _ : state) {
        auto entities = QZEntityMapperService::mapEntities(QZMessageEntity::schema(), page);
        benchmark::DoNotOptimize(entities);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

void BM_EntityNewest50OfAChat(benchmark::State& state) {
    Store store("newest");
    Store::wait(store.storage->storageOperation()
                    .beginWriteTransaction()
                    .importObjects(makePage(0, 10000))
                    .commitWriteTransaction()
                    .execute());
    auto database = db::DatabaseInstance::defaultInstance();
    for (auto _ : state) {
        database->refresh();
        const auto page = database->objects<QZMessageEntity>()
                              .where("parentChat.id = %@", "chat-3")
                              .sorted({{"date", false}, {"dateOrder", false}})
                              .limit(50);
        std::size_t length = 0;
        for (const auto& message : page.toVector()) length += message->content->text->size();
        benchmark::DoNotOptimize(length);
    }
}

void BM_EntityCommitToMainThreadNotification(benchmark::State& state) {
    Store store("latency");
    Store::wait(store.storage->storageOperation()
                    .beginWriteTransaction()
                    .importObjects(makePage(0, 1000))
                    .commitWriteTransaction()
                    .execute());
    auto database = db::DatabaseInstance::defaultInstance();
    std::atomic<int> notified = 0;
    auto token = database->objects<QZMessageEntity>()
                     .where("parentChat.id = %@", "chat-1")
                     .sorted({{"date", false}, {"dateOrder", false}})
                     .limit(50)
                     .observe([&](const auto&, const db::CollectionChange& change) {
                         if (!change.initial) ++notified;
                     });
    platform::RunLoop::main()->runUntilIdle();
    const auto clock = platform::Clock::shared();
    int n = 1000;
    for (auto _ : state) {
        const int expected = notified + 1;
        std::atomic<double> committed = 0;
        auto message = makeMessage(n * chats + 1);  // a newer message of chat-1
        message->date = platform::Date(1800000000.0 + n++);
        store.storage->storageOperation()
            .beginWriteTransaction()
            .importObjects({message})
            .appendBlock([&](db::DatabaseInstance&) {
                committed = clock->uptime();
            })  // as the raw bench: just before the commit
            .commitWriteTransaction()
            .execute();
        platform::RunLoop::main()->runUntil([&] { return notified >= expected && committed > 0; });
        state.SetIterationTime(clock->uptime() - committed);
    }
}

}  // namespace

BENCHMARK(BM_EntityImport10000InOneTransaction)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);  // the work runs on the store's thread
BENCHMARK(BM_RawImport10000InOneTransaction)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntityImport10000In100Transactions)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseMessagePage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapMessagePage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EntityNewest50OfAChat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EntityCommitToMainThreadNotification)->UseManualTime()->Unit(benchmark::kMicrosecond);
