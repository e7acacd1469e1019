#pragma once

#include <optional>

namespace mirevan {

// The steps of the personality-card level-up screen, in the order the user goes through them.
enum class LevelUpViewStep { start, intro, selector };

// Keeps the step the level-up screen has reached, so that it reopens there after a restart.
class LevelUpViewStepUpdating {
public:
    virtual ~LevelUpViewStepUpdating() = default;
    // With a step, the kept level-up record (if any) gets it; with none, the record is deleted.
    virtual void saveStep(std::optional<LevelUpViewStep> step) = 0;
};

}  // namespace mirevan
