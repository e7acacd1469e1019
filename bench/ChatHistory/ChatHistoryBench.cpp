// One page of chat history, from the "history" request on the socket to the change notification on
// the main run loop: the local backend answers over loopback TLS, the page's 100 messages are mapped,
// imported with the history rules in one write on the store's private thread, and the commit is
// observed on the main thread. Each iteration starts from an empty chat, so every message is new.
#include <Backend/ChatBackend.h>
#include <Backend/Server.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Services/DatabaseStorage/DatabaseInstanceCategories.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Services/Sync/History/QZChatHistorySyncHandler.h>

#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/RunLoop.h>

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace db = platform::db;
using namespace mirevan;
using nlohmann::json;

namespace {

constexpr int kPageSize = 100;

void wait(const platform::SignalProducer<platform::Void, platform::ErrorObject>& write) {
    bool done = false;
    write.subscribeNext(
        nullptr, [&](platform::ErrorObject) { done = true; }, [&] { done = true; });
    platform::RunLoop::main()->runUntil([&] { return done; });
}

// Message n is dated n seconds after 10:00.
std::string timestamp(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "2025-12-01T10:%02d:%02d.000Z", n / 60, n % 60);
    return text;
}

std::size_t storedMessageCount() {
    auto database = db::DatabaseInstance::defaultInstance();
    database->refresh();
    return database->objects<QZMessageEntity>().count();
}

// The backend with one user whose chat holds a page of messages, a signed-in socket with its session
// started, and an empty store in a fresh Documents folder.
struct Setup {
    backend::Server server;
    std::unique_ptr<backend::ChatBackend> chat;
    backend::ChatAccount account;
    std::filesystem::path documents;
    std::shared_ptr<QZEntityStorageService> storage;
    std::shared_ptr<QZSocketClient> client;

    Setup()
        : documents(std::filesystem::temp_directory_path() /
                    ("history-bench-" + std::to_string(::getpid()))) {
        server.start();
        setenv("MIREVAN_EXTRA_CA", server.caFile().c_str(), 1);
        chat = std::make_unique<backend::ChatBackend>(server);
        account = chat->addUser("Alex");
        for (int n = 0; n < kPageSize; ++n) {
            const bool fromBot = n % 2 == 1;
            chat->addMessage(
                account.userId,
                json({{"id", "s-" + std::to_string(n)},
                      {"meta",
                       {{"client_token", "C-" + std::to_string(n)},
                        {"chat_id", account.chatId},
                        {"author_id", fromBot ? account.botId : account.userId},
                        {"bot_id", account.botId},
                        {"timestamp", timestamp(n)}}},
                      {"content",
                       {{"type", "text"},
                        {"text", "Message number " + std::to_string(n) + " of the conversation."}}},
                      {"status", 3}})
                    .dump());
        }

        std::filesystem::remove_all(documents);
        std::filesystem::create_directories(documents);
        configureDefaultDatabase(documents);
        storage = std::make_shared<QZEntityStorageService>();
        wait(storage->write([this](db::DatabaseInstance& database) {
            auto profile = std::make_shared<QZUserProfileEntity>();
            profile->id = account.userId;
            database.add(profile, db::UpdatePolicy::update);
        }));

        client = QZSocketClient::make({[this] { return account.userId; },
                                       [this] { return account.authToken; },
                                       [] { return std::string("device-1"); },
                                       [this] { return platform::URL::parse(server.webSocketURL()); },
                                       {}});
        client->setSession({[] { return true; }, [] {}});
        client->connect();
        platform::RunLoop::main()->runUntil([&] { return client->state() == QZSocketClientState::connected; },
                                            20);
        client->sessionStateDidChange(true);
    }
    ~Setup() {
        client->disconnect();
        client.reset();
        storage.reset();
        platform::RunLoop::main()->runUntilIdle();
        std::filesystem::remove_all(documents);
    }
};

void BM_HistoryPageFromSocketToChangeNotification(benchmark::State& state) {
    Setup setup;
    if (setup.client->state() != QZSocketClientState::connected) {
        state.SkipWithError("the socket did not connect");
        return;
    }
    QZChatHistorySyncHandler handler(setup.account.chatId, setup.client, setup.storage);
    for (auto _ : state) {
        state.PauseTiming();
        wait(setup.storage->write([](db::DatabaseInstance& database) {
            for (const auto& message : database.objects<QZMessageEntity>().toVector())
                database.cascadeDelete(*message, false);
        }));
        platform::RunLoop::main()->runUntilIdle();
        bool stored = false;
        bool notified = false;
        auto notification = qz_addMainThreadNotificationBlock(
            [&] { notified = notified || storedMessageCount() == kPageSize; });
        state.ResumeTiming();

        const auto load = handler.loadWithLimit(kPageSize, std::nullopt);
        load.subscribeNext([&](bool) { stored = true; });
        platform::RunLoop::main()->runUntil([&] { return stored && notified; }, 20);

        state.PauseTiming();
        notification->dispose();
        if (!stored || !notified) {
            state.SkipWithError("the page was not stored");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPageSize);
}

}  // namespace

BENCHMARK(BM_HistoryPageFromSocketToChangeNotification)->Unit(benchmark::kMillisecond)->UseRealTime();
