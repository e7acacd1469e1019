#pragma once

#include <BackendTesting/BackendFixture.h>

#include <Backend/ChatBackend.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Services/Entities/QZPersistenceService.h>

#include <Logger/LogHandler.h>
#include <Logger/Logger.h>
#include <LoggerTesting/RecordingLogHandler.h>
#include <ObjectStore/DatabaseInstance.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <vector>

// Keeps what is logged while it is installed.
class LogRecorder : public mirevan::testing::RecordingLogHandler {
public:
    std::vector<std::string> warnings() const { return lines(mirevan::LogLevelFlag::warning); }
    std::vector<std::string> infos() const { return lines(mirevan::LogLevelFlag::info); }
};

// The local backend with one user whose socket session has started, a default database in a
// temporary folder with the storage and persistence services over it, and a log recorder.
class BotSyncFixture : public BackendFixture {
protected:
    BotSyncFixture() : chat(server) {}

    void SetUp() override {
        documents_ =
            std::filesystem::temp_directory_path() / ("botsync-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(documents_);
        mirevan::configureDefaultDatabase(documents_);
        storage = std::make_shared<mirevan::QZEntityStorageService>();
        persistence = std::make_shared<mirevan::QZPersistenceService>(storage);
        mirevan::Logger::shared().setLogHandlers({logs});

        account = chat.addUser("Alex");
        client =
            mirevan::QZSocketClient::make({[this] { return account.userId; },
                                           [this] { return account.authToken; },
                                           [] { return std::string("device-1"); },
                                           [this] { return platform::URL::parse(server.webSocketURL()); },
                                           {}});
        client->setSession({[] { return true; }, [] {}});
        client->connect();
        ASSERT_TRUE(waitFor([&] { return client->state() == mirevan::QZSocketClientState::connected; }));
        // The backend pushes to connections the user has spoken on.
        bool answered = false;
        client->sendEvent("init", nlohmann::json::object(),
                          [&](const mirevan::QZSocketAnswer&) { answered = true; });
        ASSERT_TRUE(waitFor([&] { return answered; }));
        client->sessionStateDidChange(true);
    }

    void TearDown() override {
        client->disconnect();
        platform::RunLoop::main()->runUntilIdle();
        mirevan::Logger::shared().setLogHandlers({});
        // The database may still be closing its log file on its own thread: removal is best effort.
        std::error_code ignored;
        std::filesystem::remove_all(documents_, ignored);
    }

    void push(const std::string& eventName, const nlohmann::json& payload) {
        chat.push(account.userId, eventName, payload.dump());
    }

    static std::shared_ptr<platform::db::DatabaseInstance> database() {
        auto database = platform::db::DatabaseInstance::defaultInstance();
        database->refresh();
        return database;
    }

    mirevan::backend::ChatBackend chat;
    mirevan::backend::ChatAccount account;
    std::shared_ptr<mirevan::QZEntityStorageService> storage;
    std::shared_ptr<mirevan::QZPersistenceService> persistence;
    std::shared_ptr<mirevan::QZSocketClient> client;
    std::shared_ptr<LogRecorder> logs = std::make_shared<LogRecorder>();

private:
    std::filesystem::path documents_;
};
