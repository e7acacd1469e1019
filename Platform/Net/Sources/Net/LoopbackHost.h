#pragma once

#include <string_view>

namespace platform::net {

// Whether `host` names this machine by the reserved "localhost" name: "localhost" itself or any name
// below it ("ws-mirevan.localhost", "a.b.localhost"), in any case, with or without the final dot.
// Such names are never looked up: they stand for the loopback addresses, so a name below
// "localhost" reaches a local server without an entry in the system's host table. TLS still
// checks the certificate against the name as written.
bool isLoopbackHostName(std::string_view host);

}  // namespace platform::net
