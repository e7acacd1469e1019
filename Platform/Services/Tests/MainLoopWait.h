#pragma once

#include <Runtime/RunLoop.h>

#include <functional>

namespace platform::services {

// Runs the main loop until `done` holds, for at most 20 seconds of real time (the banners and the
// notification center answer on the main loop); true when it came to hold.
inline bool waitFor(const std::function<bool()>& done) {
    return RunLoop::main()->runUntil(done, 20.0);
}

}  // namespace platform::services
