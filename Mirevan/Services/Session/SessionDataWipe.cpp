#include <Mirevan/Services/Session/SessionDataWipe.h>

#include <Mirevan/Utilities/Categories/VoiceMessageFiles.h>
#include <Mirevan/Utilities/Images/ImagesCache.h>

#include <Core/FileManager.h>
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

std::filesystem::path backendExperimentsFolder() {
    // The folder a disk cache of that namespace keeps, so its data stay where they are once the
    // storage is reached through one.
    return platform::FileManager::defaultManager().path(platform::SearchPathDirectory::applicationSupport) /
           "app.mirevan.DiskCache.backend_experiments";
}

std::shared_ptr<SessionDataWipe> SessionDataWipe::shared() {
    static const auto wipe = std::make_shared<SessionDataWipe>();
    return wipe;
}

void SessionDataWipe::wipe(const std::optional<std::string>& userId) const {
    platform::net::URLCache::shared()->removeAllCachedResponses();
    ImagesCache::shared()->removeAll();
    removeFolder(voiceMessagesFolder());
    removeFolder(backendExperimentsFolder());
    // Where earlier versions kept them: the sign-in's and the session's.
    removeFolder(ExperimentsConfigStorageFactory().diskCache);
    removeFolder(
        platform::FileManager::defaultManager().path(platform::SearchPathDirectory::applicationSupport) /
        "backend_experiments");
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
