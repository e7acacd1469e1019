#pragma once

#include <Backend/Server.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

// A local backend on an ephemeral loopback port whose CA this process trusts while it runs.
class LocalBackend {
public:
    LocalBackend() {
        server.start();
        setenv("MIREVAN_EXTRA_CA", server.caFile().c_str(), 1);
    }
    ~LocalBackend() { unsetenv("MIREVAN_EXTRA_CA"); }

    mirevan::backend::Server server;
};

// Runs the main run loop until `done` holds; the real-time limit only guards against a hang.
inline bool waitFor(const std::function<bool()>& done) {
    return platform::RunLoop::main()->runUntil(done, 20.0);
}
