#pragma once

#include <Core/JSONCoding.h>

#include <optional>
#include <string>

namespace mirevan {

// The server's notice that a newer version of the app exists.
struct QZAppUpdateInfo {
    std::optional<std::string> message;
    bool forced = false;

    template <class Coder>
    void coding(Coder& c) {
        c("message", message);
        c("force", forced, false);
    }
};

}  // namespace mirevan
