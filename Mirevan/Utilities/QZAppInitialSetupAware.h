#pragma once

#include <functional>

namespace mirevan {

// Whoever runs the application's initial setup: work that must not start before it (a push
// notification opened at launch) is handed over here and runs once the setup has passed.
class QZAppInitialSetupAware {
public:
    virtual ~QZAppInitialSetupAware() = default;

    // Runs `block` at once, on the calling thread, when the setup has passed; otherwise keeps it and
    // runs it on the main thread after the setup, in the order the blocks were given.
    virtual void executeAfterInitialSetup(std::function<void()> block) = 0;
};

}  // namespace mirevan
