#pragma once

#include <Core/ErrorObject.h>

#include <functional>
#include <optional>

namespace mirevan {

// The object-runtime side: runs the block and returns false, with the error stored in `error`,
// when it raised an object-runtime exception (domain = the exception's name, code 0, its user
// information). Any other exception passes through.
struct ExceptionCatcherBridge {
    static bool catchException(const std::function<void()>& block,
                               std::optional<platform::ErrorObject>& error);
};

// Turns an object-runtime exception raised by `block` into an ordinary error (see the bridge).
struct ExceptionCatcher {
    static void catchException(const std::function<void()>& block);
};

}  // namespace mirevan
