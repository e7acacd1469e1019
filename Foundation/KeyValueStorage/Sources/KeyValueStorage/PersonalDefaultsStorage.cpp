#include "KeyValueStorage/PersonalDefaultsStorage.h"

#include <Reactive/FlowOperators.h>
#include <Reactive/Sink.h>

namespace mirevan {

namespace {

std::mutex sharedMutex;
std::shared_ptr<PersonalDefaultsStorage> sharedStorage;

}  // namespace

PersonalDefaultsStorage::PersonalDefaultsStorage() = default;

std::shared_ptr<PersonalDefaultsStorage> PersonalDefaultsStorage::shared() {
    std::lock_guard lock(sharedMutex);
    if (!sharedStorage) sharedStorage = std::make_shared<PersonalDefaultsStorage>();
    return sharedStorage;
}

void PersonalDefaultsStorage::reset() {
    platform::UserDefaults::removePersistentDomain(suiteName);
    auto fresh = std::make_shared<PersonalDefaultsStorage>();
    std::lock_guard lock(sharedMutex);
    sharedStorage = std::move(fresh);
}

platform::AnyCancellable PersonalDefaultsStorage::resetAtLogout(
    platform::AnyPublisher<std::optional<std::string>> signedInUserId) {
    return signedInUserId | platform::dropFirst() |
           platform::sink([](const std::optional<std::string>& userId) {
               if (!userId) reset();
           });
}

}  // namespace mirevan
