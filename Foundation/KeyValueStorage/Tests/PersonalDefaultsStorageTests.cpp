#include "StorageTestEnvironment.h"

#include <Core/UserDefaults.h>
#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <Reactive/PassthroughSubject.h>
#include <Reactive/Sink.h>
#include <Runtime/ManualClock.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace mirevan;
using ::testing::ElementsAre;

namespace {

std::shared_ptr<platform::UserDefaults> personalSuite() {
    return platform::UserDefaults::suite(PersonalDefaultsStorage::suiteName);
}

std::optional<std::string> storedText(std::string_view key) {
    auto data = personalSuite()->dataForKey(TypedDefaults::storedKey(key));
    return data ? std::optional(data->toString()) : std::nullopt;
}

}  // namespace

TEST(PersonalDefaultsStorageTests, NothingStoredGivesEachValuesDefault) {
    StorageTestEnvironment environment;
    platform::ManualClockScope clock;
    clock->setNow(1'700'000'000);
    PersonalDefaultsStorage storage;

    EXPECT_FALSE(storage.onboardingNeeded.value());
    EXPECT_TRUE(storage.completedSuggestionIds.value().empty());
    EXPECT_TRUE(storage.readSuggestionIds.value().empty());
    EXPECT_EQ(storage.botMeetingState.value(), BotMeetingState::undefined);
    EXPECT_TRUE(storage.backgroundMusicEnabled.value());
    EXPECT_TRUE(storage.hapticSoundsEnabled.value());
    EXPECT_TRUE(storage.avatarInChatEnabled.value());
    EXPECT_EQ(storage.lastChatMessageDate.value().timeIntervalSince1970(), 1'700'000'000);
    EXPECT_FALSE(storage.isAdvancedAIEnabled.value());
    EXPECT_TRUE(storage.readQuestIds.value().empty());
    EXPECT_EQ(storage.isFirstHomeScreenAppear.value(), std::nullopt);
}

TEST(PersonalDefaultsStorageTests, WritesStoreJsonUnderThePrefixedKeyAndPublish) {
    StorageTestEnvironment environment;
    PersonalDefaultsStorage storage;
    std::vector<bool> seen;
    auto subscription =
        storage.backgroundMusicEnabled.property() | platform::sink([&](bool v) { seen.push_back(v); });

    storage.backgroundMusicEnabled.set(false);
    storage.onboardingNeeded.set(true);
    storage.botMeetingState.set(BotMeetingState::botIsMet);
    storage.readSuggestionIds.modify([](auto& ids) { ids.insert("s1"); });

    EXPECT_THAT(seen, ElementsAre(true, false));
    EXPECT_EQ(storedText("onboardingNeeded"), "true");
    EXPECT_EQ(storedText("backgroundMusicEnabled"), "false");
    EXPECT_EQ(storedText("botMeetingState"), "3");
    EXPECT_EQ(storedText("readSuggestionIds"), R"(["s1"])");
    PersonalDefaultsStorage reopened;
    EXPECT_FALSE(reopened.backgroundMusicEnabled.value());
    EXPECT_EQ(reopened.botMeetingState.value(), BotMeetingState::botIsMet);
}

TEST(PersonalDefaultsStorageTests, AbsentOptionalRemovesTheEntry) {
    StorageTestEnvironment environment;
    PersonalDefaultsStorage storage;
    storage.isFirstHomeScreenAppear.set(false);
    EXPECT_EQ(storedText("isFirstHomeScreenAppear"), "false");

    storage.isFirstHomeScreenAppear.set(std::nullopt);
    EXPECT_EQ(storedText("isFirstHomeScreenAppear"), std::nullopt);
    EXPECT_EQ(storage.isFirstHomeScreenAppear.value(), std::nullopt);
}

TEST(PersonalDefaultsStorageTests, AnUnknownMeetingStateReadsAsTheDefaultAndIsRemoved) {
    StorageTestEnvironment environment;
    personalSuite()->set(TypedDefaults::storedKey("botMeetingState"), platform::Data(std::string_view("7")));

    EXPECT_EQ(PersonalDefaultsStorage().botMeetingState.value(), BotMeetingState::undefined);
    EXPECT_EQ(storedText("botMeetingState"), std::nullopt);
    ASSERT_EQ(environment.errors().size(), 1u);
    EXPECT_THAT(environment.errors()[0],
                ::testing::StartsWith("Failed decode defaults object for key botMeetingState. Error: "));
}

TEST(PersonalDefaultsStorageTests, LogoutRemovesTheSuiteAndReplacesTheSharedStorage) {
    StorageTestEnvironment environment;
    platform::PassthroughSubject<std::optional<std::string>> userId;
    auto reset = PersonalDefaultsStorage::resetAtLogout(userId);

    userId.send(std::nullopt);  // the first value (nobody signed in at launch) resets nothing
    auto before = PersonalDefaultsStorage::shared();
    before->hapticSoundsEnabled.set(false);
    userId.send("42");
    EXPECT_EQ(PersonalDefaultsStorage::shared(), before);
    EXPECT_FALSE(before->hapticSoundsEnabled.value());

    userId.send(std::nullopt);

    auto after = PersonalDefaultsStorage::shared();
    EXPECT_NE(after, before);
    EXPECT_TRUE(after->hapticSoundsEnabled.value());
    EXPECT_EQ(storedText("hapticSoundsEnabled"), std::nullopt);
}

TEST(PersonalDefaultsStorageTests, EntriesOfOtherPackagesAreSharedPerKey) {
    StorageTestEnvironment environment;
    PersonalDefaultsStorage storage;
    auto& first = storage.entry<std::optional<std::string>>(PersonalDefaultsStorage::Keys::onboardingContext,
                                                            std::nullopt);
    auto& second = storage.entry<std::optional<std::string>>(PersonalDefaultsStorage::Keys::onboardingContext,
                                                             std::nullopt);
    EXPECT_EQ(&first, &second);

    first.set(std::string("step"));
    EXPECT_EQ(second.value(), "step");
    EXPECT_THROW(storage.entry<int>(PersonalDefaultsStorage::Keys::onboardingContext, 0), std::logic_error);
}

TEST(PersonalDefaultsStorageTests, ChatMessageAuthorNeedsExactlyOneKnownMember) {
    using Author = PersonalDefaultsStorage::ChatMessageAuthor;
    struct Case {
        const char* json;
        std::optional<Author> expected;
    };
    const Case cases[] = {
        {R"({"user":{}})", Author::user},
        {R"({"bot":{"ignored":1}})", Author::bot},
        {R"({"user":{},"other":5})", Author::user},
        {R"({"user":{},"bot":{}})", std::nullopt},
        {R"({})", std::nullopt},
        {R"({"user":1})", std::nullopt},
        {R"("user")", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            EXPECT_EQ(platform::JSONDecoder().decode<Author>(std::string_view(c.json)), c.expected);
        } catch (const platform::DecodingError& error) {
            EXPECT_EQ(c.expected, std::nullopt) << error.description();
        }
    }
    try {
        platform::JSONDecoder().decode<Author>(std::string_view("{}"));
        ADD_FAILURE() << "an object without a case name decoded";
    } catch (const platform::DecodingError& error) {
        EXPECT_EQ(error.debugDescription(), "Invalid number of keys found, expected one.");
    }
}

TEST(PersonalDefaultsStorageTests, LastShownMemoryItemsRoundTripAsAFlatArray) {
    StorageTestEnvironment environment;
    using Author = PersonalDefaultsStorage::ChatMessageAuthor;
    using ItemIds = std::map<Author, std::string>;
    PersonalDefaultsStorage storage;
    auto& lastShown = storage.entry<ItemIds>(PersonalDefaultsStorage::Keys::lastShownChatMemoryItemIds, {});

    lastShown.set({{Author::bot, "m1"}, {Author::user, "m2"}});

    EXPECT_EQ(storedText("lastShownChatMemoryItemIds"), R"([{"bot":{}},"m1",{"user":{}},"m2"])");
    PersonalDefaultsStorage reopened;
    EXPECT_EQ(reopened.entry<ItemIds>(PersonalDefaultsStorage::Keys::lastShownChatMemoryItemIds, {}).value(),
              (ItemIds{{Author::bot, "m1"}, {Author::user, "m2"}}));
}
