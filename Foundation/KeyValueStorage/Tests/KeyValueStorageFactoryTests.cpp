#include "StorageTestEnvironment.h"

#include <KeyValueStorage/KeyValueStorageFactory.h>
#include <gtest/gtest.h>

using namespace mirevan;

namespace {

const StorageKey<std::string> owner{"owner"};

struct Stores {
    std::string name;
    std::shared_ptr<KeyValueStoring> storage;
};

std::vector<Stores> everyNamespace(const KeyValueStorageFactory& factory) {
    return {
        {"app.defaults", factory.makeAppDefaultsStorage()},
        {"app.dev.settings", factory.makeDevSettingsStorage()},
        {"app.secure", factory.makeAppSecureStorage()},
        {"personal.defaults.1", factory.makePersonalDefaultsStorage("1")},
        {"personal.defaults.2", factory.makePersonalDefaultsStorage("2")},
        {"personal.secure.1", factory.makePersonalSecureStorage("1")},
        {"personal.secure.2", factory.makePersonalSecureStorage("2")},
    };
}

}  // namespace

TEST(KeyValueStorageFactoryTests, EveryNamespaceKeepsItsOwnValues) {
    StorageTestEnvironment environment;
    KeyValueStorageFactory factory;
    for (auto& store : everyNamespace(factory)) store.storage->set(store.name, owner);

    for (auto& store : everyNamespace(factory)) {  // new objects over the same namespaces
        EXPECT_EQ(store.storage->value(owner), store.name);
    }
    EXPECT_TRUE(environment.errors().empty());
}

TEST(KeyValueStorageFactoryTests, LogoutCleanUpRemovesOnlyThatUsersStores) {
    StorageTestEnvironment environment;
    KeyValueStorageFactory factory;
    for (auto& store : everyNamespace(factory)) store.storage->set(store.name, owner);

    factory.makePersonalSecureStorage("1")->removeAll();
    factory.makePersonalDefaultsStorage("1")->removeAll();

    for (auto& store : everyNamespace(factory)) {
        SCOPED_TRACE(store.name);
        bool removed = store.name == "personal.defaults.1" || store.name == "personal.secure.1";
        EXPECT_EQ(store.storage->value(owner), removed ? std::nullopt : std::optional(store.name));
    }
}

TEST(KeyValueStorageFactoryTests, UserIdsThatRunTogetherStillGetTheirOwnStores) {
    StorageTestEnvironment environment;
    KeyValueStorageFactory factory;
    factory.makePersonalDefaultsStorage("12")->set(std::string("twelve"), owner);
    factory.makePersonalSecureStorage("12")->set(std::string("twelve"), owner);

    EXPECT_EQ(factory.makePersonalDefaultsStorage("1")->value(owner), std::nullopt);
    EXPECT_EQ(factory.makePersonalDefaultsStorage("1.2")->value(owner), std::nullopt);
    EXPECT_EQ(factory.makePersonalSecureStorage("1")->value(owner), std::nullopt);
    EXPECT_EQ(factory.makePersonalSecureStorage("")->value(owner), std::nullopt);
}
