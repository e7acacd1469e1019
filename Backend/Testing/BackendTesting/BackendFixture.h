#pragma once

#include <BackendTesting/TestServiceKeys.h>

#include <Backend/Server.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <Runtime/Task.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

// A local backend on an ephemeral loopback port whose CA this process trusts, and the manual clock;
// the main bundle carries the test installation's service keys, which a chat backend made with
// TestServiceKeys::backendOptions() checks.
class BackendFixture : public ::testing::Test {
protected:
    BackendFixture() {
        TestServiceKeys::install();
        server.start();
        setenv("MIREVAN_EXTRA_CA", server.caFile().c_str(), 1);
    }
    ~BackendFixture() override { unsetenv("MIREVAN_EXTRA_CA"); }

    // Runs the main loop until `done` holds; the real-time limit only guards against a hang.
    static bool waitFor(const std::function<bool()>& done) {
        return platform::RunLoop::main()->runUntil(done, 20.0);
    }

    // Starts `task` on the main queue and waits for its end.
    template <class T>
    static platform::Task<T> run(platform::Task<T> task) {
        task.start(platform::DispatchQueue::main());
        EXPECT_TRUE(waitFor([&] { return task.isDone(); }));
        return task;
    }

    platform::ManualClockScope clock;
    mirevan::backend::Server server;
};
