#pragma once

#include <Runtime/Task.h>

namespace mirevan {

// A feature service that runs in the background for the whole of a signed-in session. start()
// returns once the daemon has begun its work (subscriptions, socket handlers, first loads).
class SessionDaemon {
public:
    virtual ~SessionDaemon() = default;
    virtual platform::Task<void> start() = 0;
};

}  // namespace mirevan
