#pragma once

#include <map>
#include <stdexcept>
#include <string>

namespace platform {

// An exception of the object runtime: a name, a reason and a user-information map. Raised by
// platform code that the object runtime would abort with (the audio engine's graph checks, for
// one); ordinary errors derive from platform::Error instead.
class Exception : public std::runtime_error {
public:
    using UserInfo = std::map<std::string, std::string, std::less<>>;

    Exception(std::string name, std::string reason, UserInfo userInfo = {})
        : std::runtime_error(name + ": " + reason),
          name_(std::move(name)),
          reason_(std::move(reason)),
          userInfo_(std::move(userInfo)) {}

    const std::string& name() const { return name_; }
    const std::string& reason() const { return reason_; }
    const UserInfo& userInfo() const { return userInfo_; }

private:
    std::string name_;
    std::string reason_;
    UserInfo userInfo_;
};

}  // namespace platform
