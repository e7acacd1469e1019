#include <Mirevan/Utilities/Categories/VoiceMessageFiles.h>

#include <Core/FileManager.h>

namespace mirevan {

platform::URL voiceMessageURLWith(std::string_view fileName) {
    const auto folder = platform::FileManager::defaultManager().path(platform::SearchPathDirectory::caches) /
                        "voice_messages";
    return platform::URL::fileURL(folder / std::string(fileName));
}

}  // namespace mirevan
