#pragma once

#include <Mirevan/Services/AdvancedAI/AdvancedAIStorage.h>

#include <memory>

namespace mirevan {
class PersonalDefaultsStorage;
}

namespace mirevan::Chat {

// The advanced-AI choice in the user's personal defaults ("isAdvancedAIEnabled"), read afresh on
// every call; a value that does not decode counts as nothing stored.
class AdvancedAIStorage final : public mirevan::AdvancedAIStorage {
public:
    explicit AdvancedAIStorage(std::shared_ptr<PersonalDefaultsStorage> defaultsStorage)
        : defaultsStorage_(std::move(defaultsStorage)) {}

    platform::Task<bool> isAdvancedModeEnabled() override;
    platform::Task<void> setAdvancedModeEnabled(bool enabled) override;

private:
    std::shared_ptr<PersonalDefaultsStorage> defaultsStorage_;
};

}  // namespace mirevan::Chat
