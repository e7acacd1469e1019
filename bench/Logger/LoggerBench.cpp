// The cost of one log call: rejected by the level filter, and accepted (formatted and queued for
// the file output, written on the framework's thread).

#include <KeyValueStorage/DevConfiguration.h>
#include <Mirevan/Utilities/Logging/FileLogManager.h>
#include <Mirevan/Utilities/Logging/FrameworkLogHandler.h>
#include <Mirevan/Utilities/Logging/LogFramework.h>

#include <Logger/Logger.h>

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

namespace {

using namespace mirevan;

struct Setup {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mirevan-logbench-" + std::to_string(::getpid()));
    DevConfiguration devConfig{DistributionEnvironment::store};
    LogFramework framework;

    Setup() {
        framework.addFileOutput(std::make_shared<FileLogManager>(folder, "Mirevan"),
                                FrameworkLogHandler::kRollingPeriod,
                                FrameworkLogHandler::kMaximumNumberOfLogFiles);
        Logger::shared().setLogHandlers({std::make_shared<FrameworkLogHandler>(
            LogLevel::error | LogLevel::warning | LogLevel::info, LogCategories{LogCategoryFlag::chat},
            devConfig, framework)});
    }
    ~Setup() {
        framework.flush();
        Logger::shared().setLogHandlers({});
        std::filesystem::remove_all(folder);
    }
};

void BM_RejectedLogCall(benchmark::State& state) {
    Setup setup;
    int value = 42;
    for (auto _ : state) {
        LogDebug([&] { return "value " + std::to_string(value); });
    }
}
BENCHMARK(BM_RejectedLogCall);

void BM_RejectedCategory(benchmark::State& state) {
    Setup setup;
    int value = 42;
    for (auto _ : state) {
        LogInfo([&] { return "value " + std::to_string(value); }, LogCategoryFlag::network);
    }
}
BENCHMARK(BM_RejectedCategory);

void BM_AcceptedLogCall(benchmark::State& state) {
    Setup setup;
    int value = 42;
    for (auto _ : state) {
        LogInfo([&] { return "value " + std::to_string(value); }, LogCategoryFlag::chat);
    }
    setup.framework.flush();
}
BENCHMARK(BM_AcceptedLogCall);

}  // namespace
