#include <Utilities/Publisher+Async/FutureAsync.h>
#include <Utilities/Publisher+Async/SingleValue.h>

#include <Reactive/Empty.h>
#include <Reactive/Fail.h>
#include <Reactive/PassthroughSubject.h>
#include <Runtime/AsyncStream.h>
#include <Runtime/Continuation.h>
#include <Runtime/Task.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>

namespace mirevan {
namespace {

using platform::Task;

struct TaskBroken : std::runtime_error {
    TaskBroken() : std::runtime_error("broken") {}
};

std::atomic<int> runs{0};

Task<int> countedValue(int value) {
    ++runs;
    co_return value;
}

Task<int> failing() {
    ++runs;
    throw TaskBroken();
    co_return 0;
}

// Every value and the way the publisher ended, once it has ended.
template <class T, class E>
struct Collected {
    std::vector<T> values;
    bool failed = false;
};

template <class T, class E>
Task<Collected<T, E>> collect(platform::AnyPublisher<T, E> publisher) {
    auto result = std::make_shared<Collected<T, E>>();
    auto mutex = std::make_shared<std::mutex>();
    auto cancellable = std::make_shared<platform::AnyCancellable>();
    std::function<void(platform::Continuation<void>)> body = [=](platform::Continuation<void> done) {
        *cancellable = publisher | platform::sink(
                                       [=](T value) {
                                           std::lock_guard lock(*mutex);
                                           result->values.push_back(std::move(value));
                                       },
                                       [=](platform::Completion<E> completion) {
                                           result->failed = completion.isFailure();
                                           done.resume();
                                       });
    };
    auto finished = platform::withContinuation<void>(std::move(body));
    co_await std::move(finished);
    co_return *result;
}

TEST(FutureAsyncTest, RunsOncePerSubscriptionAndNeverWithoutOne) {
    runs = 0;
    auto publisher = futureAsync<int>([] { return countedValue(7); });
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(platform::blockingWait(singleValue(publisher)), 7);
    EXPECT_EQ(platform::blockingWait(singleValue(publisher)), 7);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(platform::blockingWait(singleValue(futureAsyncNonFailing<int>([] { return countedValue(8); }))),
              8);
}

TEST(FutureAsyncTest, TheOperationsErrorIsTheFailure) {
    EXPECT_THROW(platform::blockingWait(singleValue(futureAsync<int>([] { return failing(); }))), TaskBroken);
}

TEST(SingleValueTest, FirstValueFailureOrNoValue) {
    platform::PassthroughSubject<int, std::string> subject;
    auto waiting = singleValue(subject);
    waiting.start(platform::DispatchQueue::main());
    platform::RunLoop::main()->runUntilIdle();
    subject.send(1);
    subject.send(2);
    platform::RunLoop::main()->runUntilIdle();
    ASSERT_TRUE(waiting.isDone());
    EXPECT_EQ(waiting.result(), 1);

    EXPECT_THROW(platform::blockingWait(singleValue(platform::Empty<int, std::string>())), NoValueError);
    try {
        platform::blockingWait(singleValue(platform::Fail<int, std::string>("no")));
        ADD_FAILURE();
    } catch (const std::string& error) {
        EXPECT_EQ(error, "no");
    }
    EXPECT_NO_THROW(platform::blockingWait(singleValue(platform::Empty<platform::Never, std::string>())));
    EXPECT_THROW(platform::blockingWait(singleValue(platform::Fail<platform::Never, std::string>("no"))),
                 std::string);
}

TEST(SingleValueTest, CancellingTheWaitEndsTheSubscription) {
    platform::PassthroughSubject<int, platform::Never> subject;
    auto waiting = singleValue(subject);
    waiting.start(platform::DispatchQueue::main());
    platform::RunLoop::main()->runUntilIdle();
    waiting.cancel();
    platform::RunLoop::main()->runUntilIdle();
    ASSERT_TRUE(waiting.isDone());
    EXPECT_THROW(waiting.result(), platform::CancellationError);
    subject.send(1);  // reaches nobody
}

TEST(AsyncSequencePublisherTest, DeliversElementsThenTheEndOrTheError) {
    auto [stream, producer] = platform::AsyncThrowingStream<int>::makeStream();
    producer.yield(1);
    producer.yield(2);
    producer.finish();
    const auto finished = platform::blockingWait(collect(asyncSequencePublisher(std::move(stream))));
    EXPECT_EQ(finished.values, (std::vector<int>{1, 2}));
    EXPECT_FALSE(finished.failed);

    auto [failingStream, failingProducer] = platform::AsyncThrowingStream<int>::makeStream();
    failingProducer.yield(1);
    failingProducer.finishThrowing(TaskBroken());
    const auto failed = platform::blockingWait(collect(asyncSequencePublisher(std::move(failingStream))));
    EXPECT_EQ(failed.values, std::vector<int>{1});
    EXPECT_TRUE(failed.failed);
}

// A transform that waits until the test opens its gate, then answers value * 10.
struct Gates {
    std::mutex mutex;
    std::map<int, platform::Continuation<void>> waiting;
    std::atomic<int> finished{0};
};

Task<int> gated(std::shared_ptr<Gates> gates, int value) {
    std::function<void(platform::Continuation<void>)> body = [gates,
                                                              value](platform::Continuation<void> gate) {
        std::lock_guard lock(gates->mutex);
        gates->waiting.emplace(value, gate);
    };
    auto opened = platform::withContinuation<void>(std::move(body));
    co_await std::move(opened);
    ++gates->finished;
    co_return value * 10;
}

TEST(AsyncMapLatestTest, OnlyTheLatestValuesResultIsDelivered) {
    auto gates = std::make_shared<Gates>();
    platform::PassthroughSubject<int, platform::Never> subject;
    auto mapped = subject | asyncMapLatest([gates](int value) { return gated(gates, value); });
    auto collecting = collect(platform::eraseToAnyPublisher(mapped));
    collecting.start(platform::DispatchQueue::main());
    platform::RunLoop::main()->runUntilIdle();

    const auto open = [&](int value) {
        platform::RunLoop::main()->runUntil([&] {
            std::lock_guard lock(gates->mutex);
            return gates->waiting.contains(value);
        });
        std::lock_guard lock(gates->mutex);
        gates->waiting.at(value).resume();
    };
    subject.send(1);
    subject.send(2);
    open(2);
    open(1);
    platform::RunLoop::main()->runUntil([&] { return gates->finished == 2; });
    sendCompleted(subject);
    platform::RunLoop::main()->runUntil([&] { return collecting.isDone(); });
    EXPECT_EQ(collecting.result().values, std::vector<int>{20});
}

// A transform that cannot throw keeps the upstream's failure type: a stream that cannot fail stays
// one, and an upstream failure arrives as itself.
TEST(AsyncMapLatestTest, ANonThrowingTransformKeepsTheUpstreamsFailure) {
    auto gates = std::make_shared<Gates>();
    platform::PassthroughSubject<int, platform::Never> subject;
    auto mapped = subject | asyncMapLatestNonThrowing([gates](int value) { return gated(gates, value); });
    static_assert(std::is_same_v<decltype(mapped)::Failure, platform::Never>);
    auto collecting = collect(platform::eraseToAnyPublisher(mapped));
    collecting.start(platform::DispatchQueue::main());
    platform::RunLoop::main()->runUntilIdle();

    const auto open = [&](int value) {
        platform::RunLoop::main()->runUntil([&] {
            std::lock_guard lock(gates->mutex);
            return gates->waiting.contains(value);
        });
        std::lock_guard lock(gates->mutex);
        gates->waiting.at(value).resume();
    };
    subject.send(1);
    subject.send(2);
    open(2);
    open(1);
    platform::RunLoop::main()->runUntil([&] { return gates->finished == 2; });
    sendCompleted(subject);
    platform::RunLoop::main()->runUntil([&] { return collecting.isDone(); });
    EXPECT_EQ(collecting.result().values, std::vector<int>{20});

    platform::PassthroughSubject<int, std::string> failing;
    auto failingMapped = failing | asyncMapLatestNonThrowing([](int value) { return countedValue(value); });
    static_assert(std::is_same_v<decltype(failingMapped)::Failure, std::string>);
    std::optional<std::string> failure;
    auto subscription = failingMapped | platform::sink([](int) {},
                                                       [&](platform::Completion<std::string> completion) {
                                                           if (completion.isFailure())
                                                               failure = completion.error();
                                                       });
    failing.send(platform::Completion<std::string>::failure("gone"));
    EXPECT_EQ(failure, "gone");
}

}  // namespace
}  // namespace mirevan
