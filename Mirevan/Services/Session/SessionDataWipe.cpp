#include <Mirevan/Services/Session/SessionDataWipe.h>

#include <Mirevan/Utilities/Categories/VoiceMessageFiles.h>
#include <Mirevan/Utilities/Images/ImagesCache.h>

#include <Core/UserDefaults.h>
#include <Experiments/FileExperimentsConfigStorage.h>
#include <KeyValueStorage/KeyValueStorageFactory.h>
#include <Logger/Logger.h>
#include <Net/URLCache.h>
#include <Security/KeychainStore.h>

#include <filesystem>

namespace mirevan {

namespace {

void removeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (error) LogWarn("Logout could not remove " + folder.string() + ": " + error.message());
}

}  // namespace

std::shared_ptr<SessionDataWipe> SessionDataWipe::shared() {
    static const auto wipe = std::make_shared<SessionDataWipe>();
    return wipe;
}

void SessionDataWipe::wipe(const std::optional<std::string>& userId) const {
    platform::net::URLCache::shared()->removeAllCachedResponses();
    ImagesCache::shared()->removeAll();
    removeFolder(voiceMessagesFolder());
    removeFolder(ExperimentsConfigStorageFactory().diskCache);
    if (!userId || userId->empty()) return;
    using Namespaces = KeyValueStorageFactory::Namespaces;
    try {
        platform::security::KeychainStore::shared()->removeAll(std::string(Namespaces::personalSecurePrefix) +
                                                               *userId);
    } catch (const std::exception& error) {
        LogWarn(std::string("Logout could not remove the user's keychain items: ") + error.what());
    }
    platform::UserDefaults::removePersistentDomain(std::string(Namespaces::personalDefaultsPrefix) + *userId);
}

}  // namespace mirevan
