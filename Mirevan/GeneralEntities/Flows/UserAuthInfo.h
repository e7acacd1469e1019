#pragma once

#include <string>

namespace mirevan {

// Who a session is for and how the user got there.
struct UserAuthInfo {
    enum class Source { signIn, signUp, stored };

    std::string userId;
    Source source = Source::stored;

    bool operator==(const UserAuthInfo&) const = default;
};

}  // namespace mirevan
