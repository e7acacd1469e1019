#include <Runtime/AsyncStream.h>
#include <Runtime/ManualClock.h>
#include <Runtime/Task.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

template <class Stream>
Task<std::vector<int>> drain(Stream* stream) {
    std::vector<int> values;
    while (auto value = co_await stream->next()) values.push_back(*value);
    co_return values;
}

Task<std::string> drainThrowing(AsyncThrowingStream<int>* stream) {
    std::string seen;
    try {
        while (auto value = co_await stream->next()) seen += std::to_string(*value) + " ";
        seen += "end";
    } catch (const Error& error) {
        seen += error.message();
    }
    co_return seen;
}

}  // namespace

TEST(AsyncStreamTests, DeliversBufferedAndLaterValuesThenEndsOnFinish) {
    std::vector<StreamTermination> terminations;
    auto [stream, producer] = AsyncStream<int>::makeStream();
    producer.onTermination([&](StreamTermination how) { terminations.push_back(how); });
    producer.yield(1);
    auto consumer = drain(&stream).start(DispatchQueue::main());
    RunLoop::main()->runUntilIdle();
    EXPECT_FALSE(consumer.isDone());
    EXPECT_EQ(producer.yield(2), YieldResult::enqueued);
    producer.yield(3);
    producer.finish();
    EXPECT_EQ(producer.yield(4), YieldResult::terminated);
    RunLoop::main()->runUntilIdle();
    EXPECT_EQ(consumer.result(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(terminations, std::vector<StreamTermination>{StreamTermination::finished});
}

TEST(AsyncStreamTests, BufferingPoliciesKeepTheRightElements) {
    struct Case {
        StreamBuffering buffering;
        std::vector<YieldResult> results;
        std::vector<int> delivered;
    };
    using enum YieldResult;
    const std::vector<Case> cases{
        {StreamBuffering::unbounded(), {enqueued, enqueued, enqueued, enqueued}, {1, 2, 3, 4}},
        {StreamBuffering::bufferingOldest(2), {enqueued, enqueued, dropped, dropped}, {1, 2}},
        {StreamBuffering::bufferingNewest(2), {enqueued, enqueued, dropped, dropped}, {3, 4}},
        {StreamBuffering::bufferingNewest(0), {dropped, dropped, dropped, dropped}, {}},
    };
    for (const auto& c : cases) {
        auto [stream, producer] = AsyncStream<int>::makeStream(c.buffering);
        std::vector<YieldResult> results;
        for (int i = 1; i <= 4; ++i) results.push_back(producer.yield(i));
        producer.finish();
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(blockingWait(drain(&stream)), c.delivered);
    }
}

TEST(AsyncStreamTests, CancellingTheConsumerEndsTheWaitAndTerminatesTheStream) {
    std::vector<StreamTermination> terminations;
    auto [stream, producer] = AsyncStream<int>::makeStream();
    producer.onTermination([&](StreamTermination how) { terminations.push_back(how); });
    producer.yield(1);
    auto consumer = drain(&stream).start(DispatchQueue::main());
    RunLoop::main()->runUntilIdle();
    consumer.cancel();
    RunLoop::main()->runUntilIdle();
    ASSERT_TRUE(consumer.isDone());
    EXPECT_EQ(consumer.result(), std::vector<int>{1});
    EXPECT_EQ(terminations, std::vector<StreamTermination>{StreamTermination::cancelled});
    EXPECT_EQ(producer.yield(2), YieldResult::terminated);
}

TEST(AsyncStreamTests, EitherSideGoingAwayEndsTheStream) {
    std::vector<StreamTermination> terminations;
    std::optional<AsyncStream<int>::Continuation> kept;
    {
        AsyncStream<int> stream([&](AsyncStream<int>::Continuation c) {
            c.onTermination([&](StreamTermination how) { terminations.push_back(how); });
            kept = c;
        });
    }
    EXPECT_EQ(terminations, std::vector<StreamTermination>{StreamTermination::cancelled});
    EXPECT_TRUE(kept->isTerminated());

    AsyncStream<int> orphan([](AsyncStream<int>::Continuation c) { c.yield(7); });
    EXPECT_EQ(blockingWait(drain(&orphan)), std::vector<int>{7});
}

TEST(AsyncStreamTests, ThrowingStreamDeliversElementsBeforeItsError) {
    auto [stream, producer] = AsyncThrowingStream<int>::makeStream();
    producer.yield(1);
    producer.yield(2);
    producer.finishThrowing(Error("broken"));
    EXPECT_EQ(blockingWait(drainThrowing(&stream)), "1 2 broken");
    EXPECT_EQ(blockingWait(drainThrowing(&stream)), "end");
}
