#pragma once

#include <string>

namespace mirevan::MemoryUIStrings {

// The tag shown on a message whose answer drew on the bot's memory.
inline std::string custom() {
    return "Memory";
}

}  // namespace mirevan::MemoryUIStrings
