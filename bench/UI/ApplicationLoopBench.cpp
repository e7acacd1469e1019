// One frame of the application loop (offscreen) while nothing changes, over a screen of 300 views:
// the cost of the loop standing still, which it pays 60 times a second.
#include <UI/Kit/UIApplicationMain.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/ManualClock.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

using namespace platform;
using namespace platform::ui;

namespace {

void BM_IdleApplicationFrame(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ManualClockScope clock;
    auto home = std::filesystem::temp_directory_path() / ("mirevan-bench-" + std::to_string(::getpid()));
    ApplicationLoop::Configuration configuration;
    configuration.arguments = {"mirevan"};
    configuration.home = home;
    configuration.screensFolder = home / "screens";
    configuration.handlesSignals = false;
    configuration.scale = 2;
    {
        ApplicationLoop loop(std::make_shared<UIApplicationDelegate>(), configuration);
        loop.launch();
        auto window = std::make_shared<UIWindow>(loop.scene().surface());
        window->makeKeyAndVisible();
        for (int i = 0; i < 300; ++i) {
            auto view = std::make_shared<UIView>(gfx::Rect{double(i % 10) * 39, double(i / 10) * 28, 36, 24});
            view->setBackgroundColor(gfx::Color::rgb(0.1 * (i % 10), 0.3, 0.6));
            window->addSubview(view);
        }
        clock->advance(1);  // drawn and settled
        for (auto _ : state) clock->advance(1.0 / 60);
        loop.terminate();
    }
    UIApplication::shared().reset();
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_IdleApplicationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
