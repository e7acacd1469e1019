#pragma once

#include <CommonTypes/Identifier.h>
#include <string>

namespace mirevan {

// A variant of the conversation model that the bot can talk in.
struct DialogVersion {
    Identifier<DialogVersion> id;
    std::string name;

    friend bool operator==(const DialogVersion&, const DialogVersion&) = default;
};

}  // namespace mirevan
