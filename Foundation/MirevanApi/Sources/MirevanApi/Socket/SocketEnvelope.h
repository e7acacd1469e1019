#pragma once

#include <Core/JSONCoding.h>
#include <Core/UUID.h>

#include <optional>
#include <string>

namespace mirevan::socket_detail {

struct MetaEventDTO {
    std::string name;
    std::optional<platform::UUID> token;
    template <class C>
    void coding(C& c) {
        c("event_name", name);
        c("token", token);
    }
};

template <class P>
struct PayloadEventDTO {
    P payload;
    static PayloadEventDTO decode(const platform::Decoder& decoder) {
        return {decoder.container().template decode<P>("payload")};
    }
};

struct AuthData {
    std::string deviceId;
    std::string userId;
    std::optional<std::string> authToken;
    template <class C>
    void coding(C& c) {
        c("device_id", deviceId);
        c("user_id", userId);
        c("auth_token", authToken);
    }
};

// One flat object: "event_name", "token", "payload" and "auth".
template <class P>
struct AuthorizedEventDTO {
    MetaEventDTO meta;
    const P& payload;
    AuthData auth;
    void encode(platform::Encoder& encoder) const {
        auto container = encoder.container();
        container.encode("event_name", meta.name);
        container.encodeIfPresent("token", meta.token);
        container.encode("payload", payload);
        container.encode("auth", auth);
    }
};

}  // namespace mirevan::socket_detail
