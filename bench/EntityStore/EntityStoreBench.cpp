// The entity layer's share of the store's work: messages imported through write operations (with the
// import rules), the newest page of a chat read as message entities, and the delay from a write's
// commit on the store's private thread to the change notification on the main run loop. The same work
// with raw SQLite prepared statements is measured in bench/ObjectStore (BM_Raw*).
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>

#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/Clock.h>
#include <Runtime/RunLoop.h>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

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
BENCHMARK(BM_EntityImport10000In100Transactions)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntityNewest50OfAChat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EntityCommitToMainThreadNotification)->UseManualTime()->Unit(benchmark::kMicrosecond);
