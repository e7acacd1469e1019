// The drawing pieces of a pill-shaped button with a shrinking two-line title and an inner glow:
// laying out a title that fits, one that must shrink (a search over font sizes), building the glow's
// band from a pill outline, and drawing a layer masked to the pill with that band's shadow.
#include <UI/Kit/CAShapeLayer.h>
#include <UI/Kit/UIControls.h>

#include <Runtime/ManualClock.h>

#include <benchmark/benchmark.h>

using namespace platform;
using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

void layOutTitle(benchmark::State& state, const std::string& text) {
    ManualClockScope clock;
    auto label = std::make_shared<UILabel>(gfx::Rect{0, 0, 106, 40});
    label->setFont(gfx::Font::system(14));
    label->setNumberOfLines(2);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.5);
    label->setText(text);
    double width = 106;
    for (auto _ : state) {
        width = width == 106 ? 105.5 : 106;  // a new size lays the text out again
        label->setFrame({0, 0, width, 40});
        benchmark::DoNotOptimize(label->textLayout());
    }
}

void BM_TitleThatFits(benchmark::State& state) {
    layOutTitle(state, "Talk about films");
}
void BM_TitleThatShrinks(benchmark::State& state) {
    layOutTitle(state, "Talk about our favourite films and songs");
}

void BM_PillBand(benchmark::State& state) {
    gfx::Path outline = gfx::Path::roundedRect({0, 0, 136, 48}, 24);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            outline.stroked(2, gfx::StrokeStyle::Cap::butt, gfx::StrokeStyle::Join::round, 0));
}

void BM_MaskedGlowDrawn(benchmark::State& state) {
    ManualClockScope clock;
    gfx::Path outline = gfx::Path::roundedRect({0, 0, 136, 48}, 24);
    auto rim = CAShapeLayer::layer();
    rim->setFrame({0, 0, 136, 48});
    rim->setPath(outline);
    rim->setFillColor(std::nullopt);
    rim->setStrokeColor(gfx::Color::white());
    rim->setShadowColor(gfx::Color::white());
    rim->setShadowRadius(2);
    rim->setShadowOpacity(0.6);
    rim->setShadowOffset({0, 0});
    rim->setOpacity(0.6);
    rim->setShadowPath(outline.stroked(2, gfx::StrokeStyle::Cap::butt, gfx::StrokeStyle::Join::round, 0));
    auto mask = CAShapeLayer::layer();
    mask->setPath(outline);
    rim->setMask(mask);
    rim->setMasksToBounds(true);
    for (auto _ : state) benchmark::DoNotOptimize(rim->snapshot());
}

}  // namespace

BENCHMARK(BM_TitleThatFits);
BENCHMARK(BM_TitleThatShrinks);
BENCHMARK(BM_PillBand);
BENCHMARK(BM_MaskedGlowDrawn);
