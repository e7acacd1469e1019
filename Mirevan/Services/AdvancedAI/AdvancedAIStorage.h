#pragma once

#include <Runtime/Task.h>

namespace mirevan {

// Where the advanced-AI service keeps the user's choice of conversation mode across launches.
class AdvancedAIStorage {
public:
    virtual ~AdvancedAIStorage() = default;
    // The stored choice; false (the ordinary mode) when nothing is stored.
    virtual platform::Task<bool> isAdvancedModeEnabled() = 0;
    virtual platform::Task<void> setAdvancedModeEnabled(bool enabled) = 0;
};

}  // namespace mirevan
