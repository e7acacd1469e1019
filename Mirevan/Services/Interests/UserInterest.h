#pragma once

#include <Core/URL.h>

#include <optional>
#include <string>

namespace mirevan {

// One interest as the interests screen shows it.
struct UserInterest {
    std::string id;
    std::string name;
    std::optional<platform::URL> imageURL;
    bool isChosen = false;

    friend bool operator==(const UserInterest&, const UserInterest&) = default;
};

}  // namespace mirevan
