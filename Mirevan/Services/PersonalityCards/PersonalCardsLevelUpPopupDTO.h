#pragma once

#include <Mirevan/Services/PersonalityCards/LevelUpViewStep.h>

#include <Core/Coding.h>
#include <Core/JSONValue.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace mirevan {

class PersonalDefaultsStorage;

// The step of a kept level-up record, stored as its number; other numbers do not decode.
enum class PersonalCardsLevelUpPopupStepDTO { start = 1, intro = 2, selector = 3 };

constexpr auto codingRawValues(PersonalCardsLevelUpPopupStepDTO) {
    using S = PersonalCardsLevelUpPopupStepDTO;
    return platform::intRawValues<S>({{S::start, 1}, {S::intro, 2}, {S::selector, 3}});
}

// A personality-card level-up the user has not finished, kept in the per-user defaults until a
// card is picked. The cards keep their wire form.
struct PersonalCardsLevelUpPopupDTO {
    std::int64_t level = 0;
    PersonalCardsLevelUpPopupStepDTO step = PersonalCardsLevelUpPopupStepDTO::start;
    platform::JSONValue selectedCard;
    std::vector<platform::JSONValue> cards;

    template <class Coder>
    void coding(Coder& c) {
        c("level", level);
        c("step", step);
        c("selectedCard", selectedCard);
        c("cards", cards);
    }
};

PersonalCardsLevelUpPopupStepDTO stepDTO(LevelUpViewStep step);
LevelUpViewStep viewStep(PersonalCardsLevelUpPopupStepDTO step);

// The per-user defaults as the level-up screen's step keeper: the record under
// "personalityCardsLevelupPopup".
class PersonalDefaultsLevelUpStepUpdater final : public LevelUpViewStepUpdating {
public:
    explicit PersonalDefaultsLevelUpStepUpdater(std::shared_ptr<PersonalDefaultsStorage> storage);

    // Replaces the kept record's step; nothing happens when none is kept. No step removes the record.
    void saveStep(std::optional<LevelUpViewStep> step) override;

private:
    std::shared_ptr<PersonalDefaultsStorage> storage_;
};

}  // namespace mirevan
