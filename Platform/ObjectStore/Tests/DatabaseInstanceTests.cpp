#include "TestModel.h"

#include <ObjectStore/Error.h>

namespace objectstore_test {
namespace {

class DatabaseInstanceTests : public StoreTest {};

std::shared_ptr<Chat> makeChat(std::string id) {
    auto chat = std::make_shared<Chat>();
    chat->id = std::move(id);
    return chat;
}

TEST_F(DatabaseInstanceTests, StoresAndReadsEveryKindOfProperty) {
    auto database = open();
    auto message = makeMessage("c1", 1700000000.25, 7);
    message->serverID = "s1";
    message->status = 5;
    message->incoming = true;
    message->memory = db::Bytes{0, 1, 255};
    message->parentChat = makeChat("chat");
    auto content = std::make_shared<Content>();
    content->type = Kind::images;
    content->text = "hello";
    content->images.append(makeTag("a.png"));
    content->images.append(makeTag("b.png"));
    message->content = content;
    message->tags = {makeTag("x"), makeTag("y"), makeTag("z")};
    database->write([&] { database->add(message); });
    EXPECT_TRUE(message->isManaged());

    auto read = database->object<Message>("c1");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->serverID, "s1");
    EXPECT_EQ(read->status, 5);
    EXPECT_TRUE(read->incoming);
    EXPECT_DOUBLE_EQ(read->date, 1700000000.25);
    EXPECT_EQ(read->dateOrder, 7);
    EXPECT_EQ(read->memory, (db::Bytes{0, 1, 255}));
    EXPECT_EQ(read->parentChat->id, "chat");
    EXPECT_EQ(read->content->type, Kind::images);
    EXPECT_EQ(read->content->text, "hello");
    ASSERT_EQ(read->content->images.size(), 2u);
    EXPECT_EQ(read->content->images[1]->value, "b.png");
    std::vector<std::string> tags;
    for (const auto& tag : read->tags) tags.push_back(tag->value);
    EXPECT_EQ(tags, (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_TRUE(read->mediaPreview.isNull());
    EXPECT_EQ(database->object<Message>("missing"), nullptr);
}

TEST_F(DatabaseInstanceTests, AddingAnExistingPrimaryKeyFailsUnlessUpdating) {
    auto database = open();
    database->write([&] { database->add(makeMessage("c1", 1)); });

    EXPECT_THROW(database->write([&] { database->add(makeMessage("c1", 2)); }), db::Error);
    EXPECT_DOUBLE_EQ(database->object<Message>("c1")->date, 1);

    database->write([&] { database->add(makeMessage("c1", 3), db::UpdatePolicy::update); });
    EXPECT_DOUBLE_EQ(database->object<Message>("c1")->date, 3);
    EXPECT_EQ(database->objects<Message>().count(), 1u);
}

TEST_F(DatabaseInstanceTests, AReadObjectIsChangedByAddingItAgain) {
    auto database = open();
    database->write([&] { database->add(makeMessage("c1")); });
    auto message = database->object<Message>("c1");
    message->status = 4;
    database->write([&] { database->add(message); });  // its own row, so no duplicate key
    EXPECT_EQ(database->object<Message>("c1")->status, 4);
}

TEST_F(DatabaseInstanceTests, SharedLinkedObjectsAreUpdatedInPlace) {
    auto database = open();
    auto first = makeMessage("c1");
    first->parentChat = makeChat("chat");
    auto second = makeMessage("c2");
    auto chat = makeChat("chat");
    chat->unreadCount = 3;
    second->parentChat = chat;
    database->write([&] {
        database->add(first);
        database->add(second, db::UpdatePolicy::update);
    });
    EXPECT_EQ(database->objects<Chat>().count(), 1u);
    EXPECT_EQ(database->object<Message>("c1")->parentChat->unreadCount, 3);
}

TEST_F(DatabaseInstanceTests, UpdatingAnOwnerReplacesItsEmbeddedObjects) {
    auto database = open();
    auto message = makeMessage("c1");
    auto content = std::make_shared<Content>();
    content->images.append(makeTag("old.png"));
    message->content = content;
    database->write([&] { database->add(message); });

    auto replacement = makeMessage("c1");
    auto newContent = std::make_shared<Content>();
    newContent->text = "new";
    replacement->content = newContent;
    database->write([&] { database->add(replacement, db::UpdatePolicy::update); });

    EXPECT_EQ(database->objects<Content>().count(), 1u);
    EXPECT_EQ(database->object<Message>("c1")->content->text, "new");
    // Tags are objects of their own: the old list went, its elements stay until a cascade delete.
    EXPECT_EQ(database->objects<Tag>().count(), 1u);
}

TEST_F(DatabaseInstanceTests, AnUnreadLinkIsKeptWhenTheOwnerIsStoredAgain) {
    auto database = open();
    auto message = makeMessage("c1");
    message->content = std::make_shared<Content>();
    message->content.get()->text = "kept";
    message->tags.append(makeTag("t"));
    database->write([&] { database->add(message); });

    auto read = database->object<Message>("c1");
    read->status = 2;
    database->write([&] { database->add(read); });
    auto again = database->object<Message>("c1");
    EXPECT_EQ(again->content->text, "kept");
    EXPECT_EQ(again->tags.size(), 1u);
    EXPECT_EQ(database->objects<Content>().count(), 1u);
}

TEST_F(DatabaseInstanceTests, DeletingEmptiesLinksAndListsPointingAtTheObject) {
    auto database = open();
    auto batch = std::make_shared<Batch>();
    batch->id = "b";
    auto message = makeMessage("c1");
    message->imagesUploadingDescriptor = batch;
    message->content = std::make_shared<Content>();
    auto tag = makeTag("shared");
    message->tags.append(tag);
    database->write([&] { database->add(message); });

    auto storedBatch = database->object<Batch>("b");
    ASSERT_EQ(database->linkingObjects<Message>(*storedBatch, "imagesUploadingDescriptor").count(), 1u);
    auto storedTag = database->objects<Tag>().first();
    EXPECT_EQ(database->linkingObjects<Message>(*storedTag, "tags").first()->clientID, "c1");

    database->write([&] {
        database->remove(*storedBatch);
        database->remove(*storedTag);
    });
    auto read = database->object<Message>("c1");
    EXPECT_TRUE(read->imagesUploadingDescriptor.isNull());
    EXPECT_EQ(read->tags.size(), 0u);
    EXPECT_TRUE(storedBatch->isInvalidated());

    database->write([&] { database->remove(*read); });
    EXPECT_EQ(database->objects<Content>().count(), 0u);  // embedded content goes with its owner
    EXPECT_TRUE(read->isInvalidated());
}

TEST_F(DatabaseInstanceTests, CascadeDeleteFollowsLinksAndKeepsSharedObjectsUnlessTotal) {
    for (const bool total : {false, true}) {
        SCOPED_TRACE(total ? "total" : "partial");
        auto database = open();
        auto message = makeMessage(total ? "c-total" : "c-partial");
        message->parentChat = makeChat("chat");
        message->tags = {makeTag("t1"), makeTag("t2")};
        message->content = std::make_shared<Content>();
        database->write([&] {
            database->removeAll();
            database->add(message);
        });
        database->write([&] { database->cascadeDelete(*message, total); });
        EXPECT_EQ(database->objects<Message>().count(), 0u);
        EXPECT_EQ(database->objects<Tag>().count(), 0u);  // no primary key: always deleted
        EXPECT_EQ(database->objects<Content>().count(), 0u);
        EXPECT_EQ(database->objects<Chat>().count(), total ? 0u : 1u);
    }
}

TEST_F(DatabaseInstanceTests, RemoveAllEmptiesEveryClass) {
    auto database = open();
    auto message = makeMessage("c1");
    message->parentChat = makeChat("chat");
    message->tags.append(makeTag("t"));
    database->write([&] { database->add(message); });
    database->write([&] { database->removeAll(); });
    EXPECT_EQ(database->objects<Message>().count(), 0u);
    EXPECT_EQ(database->objects<Chat>().count(), 0u);
    EXPECT_EQ(database->objects<Tag>().count(), 0u);
}

TEST_F(DatabaseInstanceTests, ADetachedCopyChangesNothingStored) {
    auto database = open();
    auto message = makeMessage("c1");
    message->parentChat = makeChat("chat");
    message->tags.append(makeTag("t"));
    database->write([&] { database->add(message); });

    auto copy = db::DatabaseInstance::detachedCopy(*database->object<Message>("c1"));
    EXPECT_FALSE(copy->isManaged());
    EXPECT_FALSE(copy->parentChat->isManaged());
    copy->status = 9;
    copy->parentChat->unreadCount = 9;
    copy->tags[0]->value = "changed";
    EXPECT_EQ(database->object<Message>("c1")->status, 0);
    EXPECT_EQ(database->objects<Chat>().first()->unreadCount, 0);
    EXPECT_EQ(database->objects<Tag>().first()->value, "t");
}

struct Avatar : db::Model<Avatar> {
    std::int64_t id = 0;
    std::optional<std::string> name;
    db::DatabaseList<Tag> items;
    static std::vector<db::Property> properties() {
        return {{"id", &Avatar::id}, {"name", &Avatar::name}, {"items", &Avatar::items}};
    }
    static const db::ObjectSchema& schema() {
        static const auto schema = db::ObjectSchema::of<Avatar>("Avatar", properties(), "id");
        return schema;
    }
};

// A subclass with a table of its own: the base's properties plus its own.
struct SelectedAvatar : db::Model<SelectedAvatar, Avatar> {
    std::string type;
    static const db::ObjectSchema& schema() {
        static const auto schema = [] {
            auto properties = Avatar::properties();
            properties.push_back({"type", &SelectedAvatar::type});
            return db::ObjectSchema::of<SelectedAvatar>("SelectedAvatar", std::move(properties), "id");
        }();
        return schema;
    }
};

TEST_F(DatabaseInstanceTests, SubclassesAndIntegerPrimaryKeysAreStoredByTheirOwnSchema) {
    configuration_.classes = {&Avatar::schema(), &SelectedAvatar::schema()};
    auto database = open();
    auto selected = std::make_shared<SelectedAvatar>();
    selected->id = 0;
    selected->name = "Ava";
    selected->type = "custom";
    selected->items.append(makeTag("hat"));
    auto plain = std::make_shared<Avatar>();
    plain->id = 0;  // the same key in another class's table
    database->write([&] {
        database->add(selected);
        database->add(plain);
    });
    auto read = database->object<SelectedAvatar>(0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->name, "Ava");
    EXPECT_EQ(read->type, "custom");
    EXPECT_EQ(read->items[0]->value, "hat");
    EXPECT_EQ(database->objects<Avatar>().count(), 1u);
    EXPECT_EQ(database->objects<SelectedAvatar>().where("id = 0 AND type = 'custom'").count(), 1u);
}

struct Node : db::Model<Node> {
    std::string name;
    db::Link<Node> next;
    db::DatabaseList<Node> children;
    static const db::ObjectSchema& schema() {
        static const auto schema = db::ObjectSchema::of<Node>(
            "Node", {{"name", &Node::name}, {"next", &Node::next}, {"children", &Node::children}});
        return schema;
    }
};

TEST_F(DatabaseInstanceTests, CyclesOfNewObjectsAreStoredOnce) {
    configuration_.classes = {&Node::schema()};
    auto database = open();
    auto a = std::make_shared<Node>();
    a->name = "a";
    auto b = std::make_shared<Node>();
    b->name = "b";
    a->next = b;
    b->next = a;
    b->children.append(a);
    b->children.append(b);
    database->write([&] { database->add(a); });

    EXPECT_EQ(database->objects<Node>().count(), 2u);
    auto readA = database->objects<Node>().where("name = 'a'").first();
    EXPECT_EQ(readA->next->name, "b");
    EXPECT_EQ(readA->next->next->name, "a");
    const auto children = readA->next->children.toVector();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->name, "a");
    EXPECT_EQ(children[1]->name, "b");
    b->next = nullptr;  // let the two go
    b->children.clear();
}

TEST(ObjectSchemaTests, MisdeclaredClassesAreRefusedWhenDeclared) {
    const auto make = [] { return std::make_shared<Chat>(); };
    const auto declare = [&](std::vector<db::Property> properties, std::string primaryKey, bool embedded) {
        db::ObjectSchema("Broken", make, std::move(properties), std::move(primaryKey), embedded);
    };
    EXPECT_THROW(declare({{"id", &Chat::id}, {"id", &Chat::unreadCount}}, "", false), db::Error);
    EXPECT_THROW(declare({{"a.b", &Chat::id}}, "", false), db::Error);
    EXPECT_THROW(declare({{"id", &Chat::id}}, "missing", false), db::Error);
    EXPECT_THROW(declare({{"cursor", &Chat::ownReadCursor}}, "cursor", false), db::Error);  // a real number
    EXPECT_THROW(declare({{"id", &Chat::id}}, "id", true), db::Error);
    EXPECT_NO_THROW(declare({{"id", &Chat::id}, {"unreadCount", &Chat::unreadCount}}, "unreadCount", false));
}

TEST_F(DatabaseInstanceTests, EmbeddedObjectsCannotBeStoredOnTheirOwn) {
    auto database = open();
    database->beginWrite();
    EXPECT_THROW(database->add(std::make_shared<Content>()), db::Error);
    database->cancelWrite();
}

}  // namespace
}  // namespace objectstore_test

namespace objectstore_test {
namespace {

// An object whose method lets go of the link it was reached through, then keeps working.
struct Detaching : db::Model<Detaching> {
    std::string state;
    void detach(db::Link<Detaching>& owner) {
        owner = nullptr;
        state = "detached";
    }
    static const db::ObjectSchema& schema() {
        static const auto schema =
            db::ObjectSchema::of<Detaching>("Detaching", {{"state", &Detaching::state}});
        return schema;
    }
};

TEST(LinkTests, TheTargetLivesThroughACallThatEmptiesTheLink) {
    auto target = std::make_shared<Detaching>();
    std::weak_ptr<Detaching> watch = target;
    db::Link<Detaching> link(std::move(target));
    link->detach(link);  // freed memory under the sanitizer build if the link's pointer were raw
    EXPECT_TRUE(link.isNull());
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace objectstore_test
