#pragma once

#include <ObjectStore/DatabaseInstance.h>

#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

// A small model shaped like the app's chat store: chats, messages with an embedded content, shared
// link previews, upload batches that messages link to, and string lists.
namespace objectstore_test {

namespace db = platform::db;

enum class Kind : int { text = 0, images = 2 };

struct Tag : db::Model<Tag> {
    std::string value;
    static const db::ObjectSchema& schema() {
        static const auto schema = db::ObjectSchema::of<Tag>("Tag", {{"value", &Tag::value}});
        return schema;
    }
};

struct Content : db::Model<Content> {
    Kind type = Kind::text;
    std::optional<std::string> text;
    db::DatabaseList<Tag> images;
    static const db::ObjectSchema& schema() {
        static const auto schema = db::ObjectSchema::embedded<Content>(
            "Content", {{"type", &Content::type}, {"text", &Content::text}, {"images", &Content::images}});
        return schema;
    }
};

struct Preview : db::Model<Preview> {
    std::string mediaURL;
    std::optional<std::string> title;
    static const db::ObjectSchema& schema() {
        static const auto schema = db::ObjectSchema::of<Preview>(
            "Preview", {{"mediaURL", &Preview::mediaURL}, {"title", &Preview::title}}, "mediaURL");
        return schema;
    }
};

struct Batch : db::Model<Batch> {
    std::string id;
    std::int64_t uploadingStage = 0;
    static const db::ObjectSchema& schema() {
        static const auto schema = db::ObjectSchema::of<Batch>(
            "Batch", {{"id", &Batch::id}, {"uploadingStage", &Batch::uploadingStage}}, "id");
        return schema;
    }
};

struct Chat : db::Model<Chat> {
    std::string id;
    std::int64_t unreadCount = 0;
    double ownReadCursor = 0;
    static const db::ObjectSchema& schema() {
        static const auto schema = db::ObjectSchema::of<Chat>(
            "Chat",
            {{"id", &Chat::id}, {"unreadCount", &Chat::unreadCount}, {"ownReadCursor", &Chat::ownReadCursor}},
            "id");
        return schema;
    }
};

struct Message : db::Model<Message> {
    std::string clientID;
    std::optional<std::string> serverID;
    std::int64_t status = 0;
    bool incoming = false;
    double date = 0;
    std::int64_t dateOrder = 0;
    std::optional<db::Bytes> memory;
    db::Link<Chat> parentChat;
    db::Link<Content> content;
    db::Link<Preview> mediaPreview;
    db::Link<Batch> imagesUploadingDescriptor;
    db::DatabaseList<Tag> tags;

    static const db::ObjectSchema& schema() {
        static const auto schema = db::ObjectSchema::of<Message>(
            "Message",
            {
                {"clientID", &Message::clientID},
                {"serverID", &Message::serverID},
                {"status", &Message::status},
                {"incoming", &Message::incoming},
                {"date", &Message::date},
                {"dateOrder", &Message::dateOrder},
                {"memory", &Message::memory},
                {"parentChat", &Message::parentChat},
                {"content", &Message::content},
                {"mediaPreview", &Message::mediaPreview},
                {"imagesUploadingDescriptor", &Message::imagesUploadingDescriptor},
                {"tags", &Message::tags},
            },
            "clientID");
        return schema;
    }
};

inline std::shared_ptr<Message> makeMessage(std::string clientID, double date = 0,
                                            std::int64_t dateOrder = 0) {
    auto message = std::make_shared<Message>();
    message->clientID = std::move(clientID);
    message->date = date;
    message->dateOrder = dateOrder;
    return message;
}

inline std::shared_ptr<Tag> makeTag(std::string value) {
    auto tag = std::make_shared<Tag>();
    tag->value = std::move(value);
    return tag;
}

// A temporary folder and a configuration of the model in it.
class StoreTest : public ::testing::Test {
protected:
    StoreTest() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("objectstore-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        configuration_.path = folder_ / "default_v5.db";
        configuration_.schemaVersion = 1;
        configuration_.classes = {&Message::schema(), &Chat::schema()};
    }
    ~StoreTest() override {
        platform::RunLoop::main()->runUntilIdle();
        std::filesystem::remove_all(folder_);
    }

    std::shared_ptr<db::DatabaseInstance> open() { return db::DatabaseInstance::open(configuration_); }

    std::filesystem::path folder_;
    db::Configuration configuration_;
};

}  // namespace objectstore_test
