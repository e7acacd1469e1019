#pragma once

struct ssl_ctx_st;

namespace platform::net::detail {

inline constexpr const char* kExtraCAVariable = "MIREVAN_EXTRA_CA";

// Adds the certificates of the PEM file named by MIREVAN_EXTRA_CA (if set and readable) to the
// context's trust store, next to the system's CAs.
void addExtraCertificates(ssl_ctx_st* context);

// Gives the context one trust store shared by every connection: the system's CAs and the extra CA
// file, read once (and again only when MIREVAN_EXTRA_CA names another file). Thread-safe.
void useSharedTrustStore(ssl_ctx_st* context);

}  // namespace platform::net::detail
