#pragma once

#include <Backend/ChatBackend.h>
#include <Backend/ChatBackendReactions.h>
#include <BackendTesting/BackendFixture.h>
#include <CoreTesting/TemporaryHome.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <ObjectStore/DatabaseInstance.h>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// A signed-in user of the local backend with an open chat channel whose session has started, and an
// empty default database in a temporary sandbox with the storage service writing to it.
class ChatChannelFixture : public BackendFixture {
protected:
    ChatChannelFixture() : chat(server) {
        account = chat.addUser("Alex");
        std::filesystem::create_directories(home.path() / "Documents");
        mirevan::configureDefaultDatabase(home.path() / "Documents");
        storage = std::make_shared<mirevan::QZEntityStorageService>();
        socket =
            mirevan::QZSocketClient::make({[this] { return account.userId; },
                                           [this] { return account.authToken; },
                                           [] { return std::string("device-1"); },
                                           [this] { return platform::URL::parse(server.webSocketURL()); },
                                           {}});
        socket->setSession({[] { return true; }, [] {}});
    }

    void SetUp() override {
        socket->connect();
        ASSERT_TRUE(waitFor([&] { return socket->state() == mirevan::QZSocketClientState::connected; }));
        socket->sessionStateDidChange(true);
        // The backend pushes only to connections the user has spoken on.
        bool answered = false;
        socket->sendEvent("init", nlohmann::json::object(),
                          [&](const mirevan::QZSocketAnswer&) { answered = true; });
        ASSERT_TRUE(waitFor([&] { return answered; }));
    }

    mirevan::backend::ChatBackendReactions& backendArea() { return chat.reactions(); }

    // The frames the backend received with this event name, oldest first.
    std::vector<nlohmann::json> framesNamed(const std::string& eventName) const {
        std::vector<nlohmann::json> frames;
        for (const auto& message : server.receivedWebSocketMessages()) {
            auto frame = nlohmann::json::parse(message.payload);
            if (frame["event_name"] == eventName)
                frames.push_back(frame);
        }
        return frames;
    }

    // Runs the main loop until the producer ends; its error when it failed.
    template <class V>
    std::optional<platform::ErrorObject>
    await(const platform::SignalProducer<V, platform::ErrorObject>& producer) {
        bool done = false;
        std::optional<platform::ErrorObject> failure;
        producer.start([&](platform::Event<V, platform::ErrorObject> event) {
            if (event.kind() == platform::Event<V, platform::ErrorObject>::Kind::failed)
                failure = event.error();
            if (event.isTerminating())
                done = true;
        });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return failure;
    }

    std::shared_ptr<platform::db::DatabaseInstance> database() {
        auto database = platform::db::DatabaseInstance::defaultInstance();
        database->refresh();
        return database;
    }

    platform::TemporaryHome home;
    mirevan::backend::ChatBackend chat;
    mirevan::backend::ChatAccount account;
    std::shared_ptr<mirevan::QZEntityStorageService> storage;
    std::shared_ptr<mirevan::QZSocketClient> socket;
};
