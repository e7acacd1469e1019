#include <Mirevan/Services/PersonalityCards/PersonalCardsLevelUpPopupDTO.h>

#include <KeyValueStorage/PersonalDefaultsStorage.h>

namespace mirevan {

namespace {

auto& levelUpRecord(PersonalDefaultsStorage& storage) {
    return storage.entry<std::optional<PersonalCardsLevelUpPopupDTO>>(
        PersonalDefaultsStorage::Keys::personalityCardsLevelupPopup, std::nullopt);
}

}  // namespace

PersonalCardsLevelUpPopupStepDTO stepDTO(LevelUpViewStep step) {
    switch (step) {
        case LevelUpViewStep::start:
            return PersonalCardsLevelUpPopupStepDTO::start;
        case LevelUpViewStep::intro:
            return PersonalCardsLevelUpPopupStepDTO::intro;
        case LevelUpViewStep::selector:
            return PersonalCardsLevelUpPopupStepDTO::selector;
    }
    return PersonalCardsLevelUpPopupStepDTO::start;
}

LevelUpViewStep viewStep(PersonalCardsLevelUpPopupStepDTO step) {
    switch (step) {
        case PersonalCardsLevelUpPopupStepDTO::start:
            return LevelUpViewStep::start;
        case PersonalCardsLevelUpPopupStepDTO::intro:
            return LevelUpViewStep::intro;
        case PersonalCardsLevelUpPopupStepDTO::selector:
            return LevelUpViewStep::selector;
    }
    return LevelUpViewStep::start;
}

PersonalDefaultsLevelUpStepUpdater::PersonalDefaultsLevelUpStepUpdater(
    std::shared_ptr<PersonalDefaultsStorage> storage)
    : storage_(std::move(storage)) {}

void PersonalDefaultsLevelUpStepUpdater::saveStep(std::optional<LevelUpViewStep> step) {
    auto& record = levelUpRecord(*storage_);
    if (!step) {
        record.set(std::nullopt);
        return;
    }
    auto stored = record.value();
    if (!stored) return;
    stored->step = stepDTO(*step);
    record.set(std::move(stored));
}

}  // namespace mirevan
