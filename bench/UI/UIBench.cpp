// Re-evaluation, layout and drawing of a screen of about 500 nodes.
#include <UI/UI.h>

#include <Runtime/RunLoop.h>

#include <benchmark/benchmark.h>

using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

struct Row {
    int index;
    State<int> likes{0};
    AnyView body() const {
        return HStack{
                   Circle().fill(gfx::Color::hex(0x5E60CE)) | frame(24, 24),
                   Text("Message " + std::to_string(index)) | font(gfx::Font::system(13)), Spacer(),
                   Text(std::to_string(*likes)) | accessibilityIdentifier("likes" + std::to_string(index))} |
               padding(EdgeInsets{2, 12, 2, 12}) | background(Color::white()) |
               onTapGesture([likes = likes] { likes.set(*likes + 1); });
    }
    friend bool operator==(const Row& a, const Row& b) { return a.index == b.index; }
};

struct Screen {
    State<int> title{0};
    AnyView body() const {
        std::vector<int> rows(80);
        for (int i = 0; i < 80; ++i) rows[std::size_t(i)] = i;
        return VStack(HorizontalAlignment::leading, 0.0,
                      {Text("Inbox " + std::to_string(*title)) |
                           onTapGesture([title = title] { title.set(*title + 1); }),
                       ForEach(rows, [](int i) { return Row{i}; })}) |
               background(Color::hex(0xF1F1F1) | ignoresSafeArea());
    }
};

std::size_t countNodes(const Node& n) {
    std::size_t total = 1;
    for (const auto& c : n.children()) total += countNodes(*c);
    return total;
}

Node* findTap(Node& n, const std::string& id) {
    if (n.accessibilityIdentifier == id) {
        Node* p = &n;
        while (p && !p->onTap) p = p->parent();
        return p;
    }
    for (const auto& c : n.children())
        if (Node* hit = findTap(*c, id)) return hit;
    return nullptr;
}

void BM_RowStateChange(benchmark::State& state) {
    Window window;
    ViewHost host(window, Screen{});
    state.counters["nodes"] = double(countNodes(*window.root()));
    for (auto _ : state) {
        // The tree is rebuilt by every update, so the action is looked up afresh each time.
        Node* row = findTap(*window.root(), "likes30");
        row->onTap();
        platform::RunLoop::main()->runUntilIdle();
    }
}
BENCHMARK(BM_RowStateChange)->Unit(benchmark::kMillisecond);

void BM_ScreenStateChange(benchmark::State& state) {
    Window window;
    ViewHost host(window, Screen{});
    for (auto _ : state) {
        host.rootElement()->invalidate();  // the whole screen's body runs again
        platform::RunLoop::main()->runUntilIdle();
    }
}
BENCHMARK(BM_ScreenStateChange)->Unit(benchmark::kMillisecond);

// An update with nothing invalidated (a host asked to update by something that changed nothing).
void BM_UpdateWithoutChange(benchmark::State& state) {
    Window window;
    ViewHost host(window, Screen{});
    for (auto _ : state) host.update();
}
BENCHMARK(BM_UpdateWithoutChange)->Unit(benchmark::kMillisecond);

// With nothing changed since the last frame, the window's kept image.
void BM_RenderWindow(benchmark::State& state) {
    Window window;
    ViewHost host(window, Screen{});
    for (auto _ : state) benchmark::DoNotOptimize(window.render());
}
BENCHMARK(BM_RenderWindow)->Unit(benchmark::kMillisecond);

void BM_RenderWindowInFull(benchmark::State& state) {
    Window window;
    ViewHost host(window, Screen{});
    for (auto _ : state) benchmark::DoNotOptimize(window.renderInFull());
}
BENCHMARK(BM_RenderWindowInFull)->Unit(benchmark::kMillisecond);

}  // namespace
