#include <Mirevan/Model/Entities/SavedDiaryContentEntity.h>
#include <Mirevan/Services/Entities/QZEntityMapperService.h>
#include <Mirevan/Tests/EntityStoreFixture.h>

#include <nlohmann/json.hpp>

namespace {

using mirevan::SavedDiaryContentEntity;
using Entry = mirevan::SavedDiaryContentEntryEntity;
namespace db = platform::db;

class SavedItemEntitiesTests : public EntityStoreFixture {};

// A diary's content is stored with its entries, in order, and replaced whole by a newer answer.
TEST_F(SavedItemEntitiesTests, ADiaryIsStoredWithItsEntriesInOrder) {
    const auto json = nlohmann::json::parse(R"({
        "id": "d-1", "type": "diary", "name": "Rainy day", "read": true,
        "entries": [{"id": "e-1", "type": "text", "reaction": "Upvote", "text": "first"},
                    {"id": "e-2", "type": "summary", "text": "second"}]})");
    auto mapped = mirevan::QZEntityMapperService::mapEntities(SavedDiaryContentEntity::schema(), json);
    ASSERT_EQ(mapped.size(), 1u);
    auto diary = std::static_pointer_cast<SavedDiaryContentEntity>(mapped.front());
    ASSERT_FALSE(
        run(storage_->write([diary](db::DatabaseInstance& d) { d.add(diary, db::UpdatePolicy::update); })));

    auto stored = mainDatabase()->object<SavedDiaryContentEntity>(std::string("d-1"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, "Rainy day");
    EXPECT_TRUE(stored->read);
    ASSERT_EQ(stored->entries.size(), 2u);
    EXPECT_EQ(stored->entries[0]->text, "first");
    EXPECT_EQ(stored->entries[0]->reaction(), Entry::EntryReaction::upvote);
    EXPECT_EQ(stored->entries[1]->type(), Entry::EntryType::summary);

    auto newer = std::make_shared<SavedDiaryContentEntity>();
    newer->id = "d-1";
    ASSERT_FALSE(
        run(storage_->write([newer](db::DatabaseInstance& d) { d.add(newer, db::UpdatePolicy::update); })));
    EXPECT_EQ(mainDatabase()->object<SavedDiaryContentEntity>(std::string("d-1"))->entries.size(), 0u);
}

TEST_F(SavedItemEntitiesTests, EntryKindsAndReactionsAreReadExactly) {
    const std::pair<std::optional<std::string>, std::optional<Entry::EntryReaction>> reactions[] = {
        {"Upvote", Entry::EntryReaction::upvote},
        {"Downvote", Entry::EntryReaction::downvote},
        {"upvote", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [raw, reaction] : reactions) EXPECT_EQ(Entry::entryReaction(raw), reaction);
    EXPECT_EQ(Entry::entryType(std::string("text_with_image")), Entry::EntryType::textAndImage);
    EXPECT_EQ(Entry::entryType(std::string("textAndImage")), std::nullopt);
    EXPECT_EQ(Entry::rawValue(Entry::EntryReaction::downvote), "Downvote");
}

}  // namespace
