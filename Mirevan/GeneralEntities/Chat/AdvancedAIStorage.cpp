#include <Mirevan/GeneralEntities/Chat/AdvancedAIStorage.h>

#include <KeyValueStorage/PersonalDefaultsStorage.h>

namespace mirevan::Chat {

platform::Task<bool> AdvancedAIStorage::isAdvancedModeEnabled() {
    co_return defaultsStorage_->isAdvancedAIEnabled.value();
}

platform::Task<void> AdvancedAIStorage::setAdvancedModeEnabled(bool enabled) {
    defaultsStorage_->isAdvancedAIEnabled.set(enabled);
    co_return;
}

}  // namespace mirevan::Chat
