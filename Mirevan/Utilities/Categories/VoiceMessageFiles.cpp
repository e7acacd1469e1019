#include <Mirevan/Utilities/Categories/VoiceMessageFiles.h>

#include <Core/FileManager.h>

namespace mirevan {

std::filesystem::path voiceMessagesFolder() {
    return platform::FileManager::defaultManager().path(platform::SearchPathDirectory::caches) /
           "voice_messages";
}

platform::URL voiceMessageURLWith(std::string_view fileName) {
    return platform::URL::fileURL(voiceMessagesFolder() / std::string(fileName));
}

}  // namespace mirevan
