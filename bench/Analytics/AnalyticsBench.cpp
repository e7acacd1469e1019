#include <Analytics/Analytics.h>
#include <Analytics/AnalyticsOutput.h>

#include <benchmark/benchmark.h>

namespace {

// An output that only counts, so the figure is the facade's own cost: merge and fan-out.
struct CountingOutput final : mirevan::AnalyticsOutput {
    void track(const mirevan::AnalyticsEvent& event) override {
        benchmark::DoNotOptimize(event.properties.size());
    }
    void setUserProperties(const std::map<std::string, std::optional<std::string>>&) override {}
    void identify(const std::optional<std::string>&) override {}
};

void trackWithProperties(benchmark::State& state) {
    mirevan::Analytics::reset();
    for (int i = 0; i < state.range(0); ++i)
        mirevan::Analytics::addOutput(std::make_shared<CountingOutput>());
    mirevan::Analytics::setCommonProperties({{"app_version", "1.0"}, {"platform", "linux"}, {"build", 42}});
    const mirevan::AnalyticsEventProperties properties{
        {"source", "chat screen"}, {"stars", 4}, {"fps", 29.5}};
    for (auto _ : state) mirevan::Analytics::track("Profile screen opened", properties);
    mirevan::Analytics::reset();
}
BENCHMARK(trackWithProperties)->Arg(1)->Arg(4);

}  // namespace
