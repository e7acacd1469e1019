// Cost of moving values through the publisher framework and the object layer's signals.

#include <benchmark/benchmark.h>

#include <Reactive/Publishers.h>
#include <Reactive/Signals.h>

namespace {

using namespace platform;

void BM_PublisherFiveOperatorChain(benchmark::State& state) {
    PassthroughSubject<int> subject;
    long sum = 0;
    auto cancellable = subject | map([](int v) { return v + 1; }) | filter([](int v) { return v >= 0; }) |
                       scan(0L, [](long acc, int v) { return acc + v; }) | removeDuplicates() |
                       map([](long v) { return v * 2; }) | sink([&](long v) { sum += v; });
    int i = 0;
    for (auto _ : state) subject.send(i++);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PublisherFiveOperatorChain);

void BM_PassthroughSubjectHundredSubscribers(benchmark::State& state) {
    PassthroughSubject<int> subject;
    long sum = 0;
    std::vector<AnyCancellable> cancellables;
    for (int s = 0; s < 100; ++s) cancellables.push_back(subject | sink([&](int v) { sum += v; }));
    int i = 0;
    for (auto _ : state) subject.send(i++);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PassthroughSubjectHundredSubscribers);

void BM_SignalProducerFiveOperatorChain(benchmark::State& state) {
    auto [signal, input] = Signal<int>::pipe();
    long sum = 0;
    auto disposable = SignalProducer<int>(signal)
                          .map([](int v) { return v + 1; })
                          .filter([](int v) { return v >= 0; })
                          .skipRepeats()
                          .map([](int v) { return v * 2; })
                          .compactMap([](int v) { return std::optional<int>(v); })
                          .startWithValues([&](int v) { sum += v; });
    int i = 0;
    for (auto _ : state) input.send(i++);
    benchmark::DoNotOptimize(sum);
    disposable->dispose();
}
BENCHMARK(BM_SignalProducerFiveOperatorChain);

void BM_SignalHundredObservers(benchmark::State& state) {
    auto [signal, input] = Signal<int>::pipe();
    long sum = 0;
    for (int s = 0; s < 100; ++s) signal.observeValues([&](int v) { sum += v; });
    int i = 0;
    for (auto _ : state) input.send(i++);
    benchmark::DoNotOptimize(sum);
    input.sendCompleted();
}
BENCHMARK(BM_SignalHundredObservers);

void BM_MutablePropertySetWithObserver(benchmark::State& state) {
    MutableProperty<int> property(0);
    long sum = 0;
    auto disposable = property.producer().startWithValues([&](int v) { sum += v; });
    int i = 0;
    for (auto _ : state) property.setValue(i++);
    benchmark::DoNotOptimize(sum);
    disposable->dispose();
}
BENCHMARK(BM_MutablePropertySetWithObserver);

}  // namespace
