#include <Runtime/Diagnostics.h>
#include <Runtime/RunLoop.h>
#include <Runtime/Thread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <vector>

using namespace platform;

TEST(RunLoopTests, ATurnRunsOnlyWhatWasPostedBeforeItBegan) {
    auto loop = RunLoop::main();
    std::vector<std::string> order;
    loop->post([&] {
        order.push_back("a");
        loop->post([&] { order.push_back("posted by a"); });
    });
    loop->post([&] { order.push_back("b"); });
    EXPECT_TRUE(loop->runOnce());
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(loop->runOnce());
    EXPECT_EQ(order.back(), "posted by a");
    EXPECT_FALSE(loop->runOnce());
}

TEST(RunLoopTests, RunEndsAfterStopAndLeavesLaterBlocksPending) {
    auto loop = RunLoop::main();
    int ran = 0;
    loop->post([&] { ++ran; });
    loop->post([&] { loop->stop(); });
    loop->post([&] { ++ran; });
    loop->run();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(loop->pendingCount(), 1u);
    loop->runUntilIdle();
    EXPECT_EQ(ran, 2);
}

TEST(RunLoopTests, RunUntilGivesUpAfterItsTimeout) {
    EXPECT_FALSE(RunLoop::main()->runUntil([] { return false; }, 0.01));
}

TEST(RunLoopTests, RunUntilGivesUpEvenWhileWorkKeepsPostingItself) {
    auto loop = RunLoop::main();
    bool spinning = true;
    std::function<void()> again = [&] {
        if (spinning) loop->post(again);
    };
    loop->post(again);
    EXPECT_FALSE(loop->runUntil([] { return false; }, 0.01));
    spinning = false;
    loop->runUntilIdle();
}

TEST(RunLoopTests, AThrowingBlockIsReportedAndTheLoopGoesOn) {
    std::vector<std::string> reports;
    setDiagnosticSink([&](DiagnosticLevel, std::string_view message) { reports.emplace_back(message); });
    bool after = false;
    RunLoop::main()->post([] { throw std::runtime_error("boom"); });
    RunLoop::main()->post([&] { after = true; });
    RunLoop::main()->runUntilIdle();
    setDiagnosticSink(nullptr);
    EXPECT_TRUE(after);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("boom"), std::string::npos);
}

TEST(ThreadTests, RunsPostedBlocksOnItsOwnNamedThreadAndFinishesThemBeforeEnding) {
    std::vector<int> order;
    std::promise<std::string> name;
    {
        Thread thread("worker.thread");
        thread.post([&] { name.set_value(Thread::currentName()); });
        for (int i = 0; i < 50; ++i) thread.post([&, i] { order.push_back(i); });
    }
    EXPECT_EQ(name.get_future().get(), "worker.thread");
    EXPECT_EQ(order.size(), 50u);
    EXPECT_EQ(Thread::currentName(), "main");
    EXPECT_TRUE(RunLoop::main()->isCurrent());
}
