#pragma once

#include <Core/Date.h>
#include <Core/JSONCoding.h>

#include <string>

namespace mirevan {

// An object's id with the moment it last changed on the server (decoded with the ISO 8601 date
// strategy).
struct QZIdWithTimestamp {
    std::string id;
    platform::Date lastUpdated;

    template <class Coder>
    void coding(Coder& c) {
        c("id", id);
        c("last_updated", lastUpdated);
    }
};

}  // namespace mirevan
