#include "StorageTestEnvironment.h"

#include <Core/Coding.h>
#include <CoreTesting/FullDisk.h>
#include <KeyValueStorage/DefaultsStorage.h>
#include <KeyValueStorage/KeychaingStorage.h>
#include <Reactive/Sink.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fstream>
#include <functional>

using namespace mirevan;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

struct Profile {
    std::string name;
    int age = 0;

    template <class Coder>
    void coding(Coder& c) {
        c("name", name);
        c("age", age);
    }
    bool operator==(const Profile&) const = default;
};

struct Renamed {
    std::string nickname;

    template <class Coder>
    void coding(Coder& c) {
        c("nickname", nickname);
    }
};

const StorageKey<Profile> profileKey{"profile"};

using MakeStorage =
    std::function<std::shared_ptr<KeyValueStoring>(const StorageTestEnvironment&, const std::string& name)>;

struct Kind {
    const char* name;
    MakeStorage make;
};

const Kind kinds[] = {
    {"defaults",
     [](const StorageTestEnvironment&, const std::string& name) {
         return std::make_shared<KeyValueStorage::DefaultsStorage>(name);
     }},
    {"keychain",
     [](const StorageTestEnvironment& environment, const std::string& name) {
         return std::make_shared<KeychaingStorage>(
             name, StorageChangesObserver::shared(KeychaingStorage::observerNamespace(name)),
             environment.keychain());
     }},
};

class KeyValueStoringTests : public ::testing::TestWithParam<Kind> {
protected:
    std::shared_ptr<KeyValueStoring> make(const std::string& name = "test.store") {
        return GetParam().make(environment, name);
    }

    StorageTestEnvironment environment;
};

}  // namespace

TEST_P(KeyValueStoringTests, ValuesRoundTripAndAbsentRemoves) {
    auto storage = make();
    EXPECT_EQ(storage->value(profileKey), std::nullopt);

    storage->set(Profile{"Ann", 31}, profileKey);
    EXPECT_EQ(make()->value(profileKey), (Profile{"Ann", 31}));
    EXPECT_EQ(storage->data("profile")->toString(), R"({"age":31,"name":"Ann"})");

    storage->set(std::optional<Profile>(), profileKey);
    EXPECT_EQ(make()->value(profileKey), std::nullopt);
    EXPECT_TRUE(environment.errors().empty());
}

TEST_P(KeyValueStoringTests, AValueThatNoLongerDecodesReadsAsAbsentAndIsLogged) {
    auto storage = make();
    storage->set(Renamed{"annie"}, StorageKey<Renamed>{"profile"});

    EXPECT_EQ(storage->value(profileKey), std::nullopt);
    ASSERT_EQ(environment.errors().size(), 1u);
    EXPECT_THAT(environment.errors()[0], HasSubstr("profile"));
}

TEST_P(KeyValueStoringTests, PublisherSendsEveryChangeIncludingRemoveAll) {
    auto storage = make();
    std::vector<std::optional<Profile>> seen;
    auto subscription =
        storage->publisher(profileKey) | platform::sink([&](auto value) { seen.push_back(value); });

    storage->set(Profile{"Ann", 31}, profileKey);
    storage->remove(profileKey);
    storage->set(Profile{"Bob", 40}, profileKey);
    storage->removeAll();

    EXPECT_THAT(seen, ElementsAre(Profile{"Ann", 31}, std::nullopt, Profile{"Bob", 40}, std::nullopt));
    EXPECT_EQ(storage->value(profileKey), std::nullopt);
}

TEST_P(KeyValueStoringTests, StoragesOverTheSameNamespaceHearEachOthersChanges) {
    auto watched = make();
    auto writer = make();
    auto stranger = make("other.store");
    std::vector<std::optional<Profile>> seen;
    auto subscription =
        watched->publisher(profileKey) | platform::sink([&](auto value) { seen.push_back(value); });

    writer->set(Profile{"Ann", 31}, profileKey);
    stranger->set(Profile{"Bob", 40}, profileKey);
    writer->removeAll();

    EXPECT_THAT(seen, ElementsAre(Profile{"Ann", 31}, std::nullopt));
}

TEST_P(KeyValueStoringTests, AWriteTheDiskRefusesChangesNothingAndIsHeardByNoOne) {
    auto storage = make();
    storage->set(Profile{"Ann", 31}, profileKey);
    std::vector<std::optional<Profile>> seen;
    auto subscription =
        storage->publisher(profileKey) | platform::sink([&](auto value) { seen.push_back(value); });
    {
        platform::FullDisk full;
        storage->set(Profile{"Bob", 40}, profileKey);
    }
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(storage->value(profileKey), (Profile{"Ann", 31}));
    EXPECT_EQ(make()->value(profileKey), (Profile{"Ann", 31}));
}

INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoringTests, ::testing::ValuesIn(kinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeychaingStorageTests, KeychainFailuresAreLoggedNotThrown) {
    StorageTestEnvironment environment;
    auto location = environment.keychain()->location();
    std::filesystem::create_directories(location.itemsDirectory.parent_path());
    std::ofstream(location.itemsDirectory) << "a file where the folder should be";
    KeychaingStorage storage("personal.secure.1", std::make_shared<StorageChangesObserver>(),
                             environment.keychain());
    std::vector<std::optional<Profile>> seen;
    auto subscription =
        storage.publisher(profileKey) | platform::sink([&](auto value) { seen.push_back(value); });

    storage.set(Profile{"Ann", 31}, profileKey);
    storage.removeAll();

    auto errors = environment.errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[1], HasSubstr("Failed to remove all with error: "));
    EXPECT_TRUE(seen.empty()) << "observers hear only of changes that were stored";
}
