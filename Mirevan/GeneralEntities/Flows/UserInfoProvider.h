#pragma once

#include <Mirevan/GeneralEntities/Flows/UserAuthInfo.h>

#include <utility>
namespace mirevan {

// How a session's parts learn who its user is and how the session began.
class UserInfoProviding {
public:
    virtual ~UserInfoProviding() = default;
    virtual const UserAuthInfo& userInfo() const = 0;
};

// The session's UserAuthInfo as given when the session was made; it never changes.
class UserInfoProvider final : public UserInfoProviding {
public:
    explicit UserInfoProvider(UserAuthInfo info) : info_(std::move(info)) {}
    const UserAuthInfo& userInfo() const override { return info_; }

private:
    UserAuthInfo info_;
};

}  // namespace mirevan
