// Costs of the runtime's basic moves: a block through a serial queue, a task made and awaited, a
// suspended task resumed, and a call that hops onto an actor and back.
#include <Runtime/Actor.h>
#include <Runtime/Continuation.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Task.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace platform;

namespace {

// One block posted and run, waiting for each before posting the next: the queue's latency.
void serialQueuePostAndRun(benchmark::State& state) {
    auto queue = std::make_shared<DispatchQueue>("bench");
    std::atomic<bool> ran{false};
    for (auto _ : state) {
        ran.store(false, std::memory_order_relaxed);
        queue->async([&] { ran.store(true, std::memory_order_release); });
        while (!ran.load(std::memory_order_acquire)) std::this_thread::yield();
    }
}
BENCHMARK(serialQueuePostAndRun)->UseRealTime();

// Many blocks posted back to back, then one sync: the queue's throughput.
void serialQueueThroughput(benchmark::State& state) {
    auto queue = std::make_shared<DispatchQueue>("bench");
    long counter = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) queue->async([&] { ++counter; });
        queue->sync([] {});
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(serialQueueThroughput)->UseRealTime();

Task<int> one() {
    co_return 1;
}

Task<void> createAndAwait(benchmark::State* state) {
    long sum = 0;
    for (auto _ : *state) sum += co_await one();
    benchmark::DoNotOptimize(sum);
}

// A child task created, run to its end and awaited, all on one thread.
void taskCreateAndAwait(benchmark::State& state) {
    blockingWait(createAndAwait(&state));
}
BENCHMARK(taskCreateAndAwait);

Task<void> resumeThroughTheMainLoop(benchmark::State* state) {
    for (auto _ : *state) co_await yield();
}

// A task suspended and resumed by its executor (the main run loop).
void taskSuspendAndResume(benchmark::State& state) {
    blockingWait(resumeThroughTheMainLoop(&state));
}
BENCHMARK(taskSuspendAndResume);

Task<void> resumeThroughAContinuation(benchmark::State* state) {
    for (auto _ : *state) co_await withContinuation<int>([](Continuation<int> c) { c.resume(1); });
}

// A continuation made, resumed at once and awaited.
void continuationResume(benchmark::State& state) {
    blockingWait(resumeThroughAContinuation(&state));
}
BENCHMARK(continuationResume);

class Counter : public Actor {
public:
    Task<int> increment() {
        co_await isolated();
        co_return ++value_;
    }

private:
    int value_ = 0;
};

Task<void> callActor(benchmark::State* state, std::shared_ptr<Counter> counter) {
    for (auto _ : *state) co_await counter->increment();
}

// A call from the main thread onto an actor and back.
void actorHop(benchmark::State& state) {
    blockingWait(callActor(&state, std::make_shared<Counter>()));
}
BENCHMARK(actorHop)->UseRealTime();

}  // namespace
