#include <Mirevan/Services/PersonalityCards/PersonalCardsLevelUpPopupDTO.h>

#include <CoreTesting/TemporaryHome.h>
#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <Reactive/Sink.h>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

using StepDTO = PersonalCardsLevelUpPopupStepDTO;

class LevelUpStepUpdaterTests : public ::testing::Test {
protected:
    std::optional<PersonalCardsLevelUpPopupDTO> stored() const {
        // What the next launch reads back.
        PersonalDefaultsStorage fresh;
        return fresh
            .entry<std::optional<PersonalCardsLevelUpPopupDTO>>(
                PersonalDefaultsStorage::Keys::personalityCardsLevelupPopup, std::nullopt)
            .value();
    }
    auto& record() {
        return storage_->entry<std::optional<PersonalCardsLevelUpPopupDTO>>(
            PersonalDefaultsStorage::Keys::personalityCardsLevelupPopup, std::nullopt);
    }

    platform::TemporaryHome home_;
    std::shared_ptr<PersonalDefaultsStorage> storage_ = std::make_shared<PersonalDefaultsStorage>();
    PersonalDefaultsLevelUpStepUpdater updater_{storage_};
};

TEST_F(LevelUpStepUpdaterTests, AStepReplacesOnlyTheKeptRecordsStep) {
    const auto card = platform::JSONValue::parse(R"({"id": "c1", "name": "Curious"})");
    record().set(PersonalCardsLevelUpPopupDTO{3, StepDTO::start, card, {card, card}});
    std::vector<std::optional<StepDTO>> published;
    auto subscription =
        record().property() | platform::sink([&](std::optional<PersonalCardsLevelUpPopupDTO> r) {
            published.push_back(r ? std::optional(r->step) : std::nullopt);
        });

    updater_.saveStep(LevelUpViewStep::selector);
    auto kept = stored();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->step, StepDTO::selector);
    EXPECT_EQ(kept->level, 3);
    EXPECT_EQ(kept->selectedCard, card);
    EXPECT_EQ(kept->cards.size(), 2u);

    updater_.saveStep(std::nullopt);
    EXPECT_FALSE(stored()) << "picking a card ends the level-up";
    EXPECT_EQ(published,
              (std::vector<std::optional<StepDTO>>{StepDTO::start, StepDTO::selector, std::nullopt}));

    updater_.saveStep(LevelUpViewStep::intro);
    EXPECT_FALSE(stored()) << "a step without a kept record keeps nothing";
}

TEST_F(LevelUpStepUpdaterTests, ARecordWithAStepOutsideTheTableReadsAsNone) {
    platform::UserDefaults::suite(PersonalDefaultsStorage::suiteName)
        ->set(TypedDefaults::storedKey(PersonalDefaultsStorage::Keys::personalityCardsLevelupPopup),
              platform::Data(std::string_view(R"({"level":1,"step":0,"selectedCard":{},"cards":[]})")));
    EXPECT_FALSE(stored());
    updater_.saveStep(LevelUpViewStep::intro);
    EXPECT_FALSE(stored());
}

}  // namespace
}  // namespace mirevan
