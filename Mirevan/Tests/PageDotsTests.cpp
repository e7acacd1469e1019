#include <Mirevan/Utilities/DesignSystem/QZCustomPageControlView.h>

#include <Graphics/Painter.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;
using PointerKind = platform::ui::PointerEvent::Kind;

namespace {

struct PageCounter : QZPageControlDelegate {
    int changes = 0;
    void pageControlDidChangePage(QZCustomPageControlView&) override { ++changes; }
};

// The dots drawn over black at one pixel per point; true where dot `i` is filled.
std::vector<bool> filledDots(QZCustomPageControlView& dots) {
    dots.layer().displayIfNeeded();
    gfx::Image image(int(dots.bounds().width()), int(dots.bounds().height()), 1);
    {
        gfx::Painter painter(image);
        painter.clear(gfx::Color::black());
        dots.layer().node()->draw(painter);
    }
    std::vector<bool> filled;
    const double d = dots.dotDiameter(), s = dots.dotSpacer();
    const int n = dots.numberOfPages();
    double x = dots.bounds().midX() - (n * d + s * (n - 1)) / 2;
    for (int i = 0; i < n; ++i, x += d + s)
        filled.push_back(image.pixel(int(x + d / 2), int(dots.bounds().midY())).r > 0.5);
    return filled;
}

}  // namespace

TEST(PageDotsTests, PagesAreKeptInRangeAndTheSizeFollowsTheDots) {
    QZCustomPageControlView dots;
    dots.setNumberOfPages(3);
    EXPECT_EQ(dots.intrinsicContentSize(), (gfx::Size{29, 9}));
    dots.setNumberOfPages(4);
    dots.setCurrentPage(-5);
    EXPECT_EQ(dots.currentPage(), -1);
    dots.setCurrentPage(10);
    EXPECT_EQ(dots.currentPage(), 3);
    dots.setDotDiameter(0);
    EXPECT_EQ(dots.dotDiameter(), 5) << "a stored 0 reads as 5";
}

TEST(PageDotsTests, TheLockScreensRingsFillUpOneByOne) {
    QZCustomPageControlView dots({0, 0, 160, 20});
    dots.setDotDiameter(12);
    dots.setDotSpacer(25);
    dots.fill = true;
    dots.setNumberOfPages(4);
    dots.setCurrentPage(-1);
    EXPECT_EQ(filledDots(dots), (std::vector<bool>{false, false, false, false}));
    dots.setCurrentPage(1);
    EXPECT_EQ(filledDots(dots), (std::vector<bool>{true, true, false, false}));
    dots.fill = false;
    dots.setNeedsDisplay();
    EXPECT_EQ(filledDots(dots), (std::vector<bool>{false, true, false, false}));

    QZCustomPageControlView single({0, 0, 40, 20});
    single.setDotDiameter(12);
    EXPECT_EQ(filledDots(single), std::vector<bool>{false}) << "one page hides";
    single.hidesForSinglePage = false;
    single.setNeedsDisplay();
    EXPECT_EQ(filledDots(single), std::vector<bool>{true});
}

TEST(PageDotsTests, TapsStepThePageWithinItsEnds) {
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{200, 100}, 1, {}}};
    auto window = std::make_shared<ui::UIWindow>(surface);
    auto dots = std::make_shared<QZCustomPageControlView>(gfx::Rect{0, 0, 200, 40});
    auto counter = std::make_shared<PageCounter>();
    dots->delegate = counter;
    dots->setNumberOfPages(2);
    window->addSubview(dots);
    window->layoutAndDisplay();
    const auto tap = [&](gfx::Point p) {
        window->sendPointer({PointerKind::down, 0, p, clock->uptime()});
        window->sendPointer({PointerKind::up, 0, p, clock->uptime()});
        clock->advance(0.5);
        platform::RunLoop::main()->runUntilIdle();
    };
    tap({20, 20});  // left half on the first page
    EXPECT_EQ(dots->currentPage(), 0);
    tap({150, 20});
    EXPECT_EQ(dots->currentPage(), 1);
    tap({150, 20});  // right half on the last page
    EXPECT_EQ(dots->currentPage(), 1);
    tap({20, 20});
    EXPECT_EQ(dots->currentPage(), 0);
    EXPECT_EQ(counter->changes, 2);
}
