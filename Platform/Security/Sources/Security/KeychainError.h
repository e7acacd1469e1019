#pragma once

#include <Runtime/Error.h>

namespace platform::security {

// A keychain write or removal that did not reach the disk. Reads never throw: an item that cannot
// be read is reported and treated as missing.
class KeychainError : public Error {
public:
    using Error::Error;
};

}  // namespace platform::security
