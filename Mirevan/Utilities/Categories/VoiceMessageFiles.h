#pragma once

#include <Core/URL.h>

#include <filesystem>
#include <string_view>

namespace mirevan {

// The file of a recorded voice message: `fileName` in the "voice_messages" folder of the caches.
platform::URL voiceMessageURLWith(std::string_view fileName);

// The "voice_messages" folder of the caches, where recordings wait to be sent.
std::filesystem::path voiceMessagesFolder();

}  // namespace mirevan
