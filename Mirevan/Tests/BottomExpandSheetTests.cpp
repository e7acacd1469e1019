#include <Mirevan/Utilities/DesignSystem/BottomExpandVC.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;
using PointerKind = platform::ui::PointerEvent::Kind;
using Mode = BottomExpandVC::Mode;

namespace {

struct SheetEvents : BottomExpandContentDelegate {
    std::vector<Mode> switched;
    int closed = 0;
    std::vector<double> moves;
    void bottomExpandDidSwitchTo(BottomExpandVC&, Mode mode) override { switched.push_back(mode); }
    void bottomExpandDidClose(BottomExpandVC&) override { ++closed; }
    void bottomExpandDidMoveContentTo(BottomExpandVC&, double top) override { moves.push_back(top); }
};

// The gallery the sheet carries: it hears the sheet too.
struct GalleryController : ui::UIViewController, SheetEvents {};

// A chat-like screen on an 812-point window with a 34-point bottom inset that raises a sheet the way
// the chat does: dimmed while shown, closing on a background tap.
class BottomExpandSheetTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{375, 812}, 1, {47, 0, 34, 0}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<ui::UIViewController> chat = std::make_shared<ui::UIViewController>();
    std::shared_ptr<BottomExpandVC> sheet = std::make_shared<BottomExpandVC>();
    std::shared_ptr<GalleryController> gallery = std::make_shared<GalleryController>();
    std::shared_ptr<SheetEvents> presenting = std::make_shared<SheetEvents>();

    void SetUp() override {
        ui::setRootViewController(*window, chat);
        window->layoutAndDisplay();
        sheet->dimmedBackgroundModes = {Mode::collapsed, Mode::expanded};
        sheet->canCloseByBackgroundTap = true;
        sheet->presentingDelegate = presenting;
        chat->addChild(sheet);
        sheet->present(gallery, *chat->view());
        sheet->didMove(chat.get());
        sheet->setMode(Mode::collapsed, true);
        advance(0.6);
    }
    void advance(double seconds) {
        clock->advance(seconds);
        platform::RunLoop::main()->runUntilIdle();
        window->layoutAndDisplay();
    }
    // A drag in steps of 20 ms, then a pause before lifting unless it is a flick.
    void drag(gfx::Point from, gfx::Point to, int steps, bool flick = false) {
        window->sendPointer({PointerKind::down, 0, from, clock->uptime()});
        for (int i = 1; i <= steps; ++i) {
            advance(0.02);
            const double k = double(i) / steps;
            window->sendPointer({PointerKind::move,
                                 0,
                                 {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k},
                                 clock->uptime()});
        }
        if (!flick) {
            advance(0.3);
            window->sendPointer({PointerKind::move, 0, to, clock->uptime()});
        }
        window->sendPointer({PointerKind::up, 0, to, clock->uptime()});
        advance(0.6);
    }
    void tap(gfx::Point p) {
        window->sendPointer({PointerKind::down, 0, p, clock->uptime()});
        window->sendPointer({PointerKind::up, 0, p, clock->uptime()});
        advance(0.6);
    }
    double panelTop() { return sheet->contentView()->frame().minY(); }
};

}  // namespace

TEST_F(BottomExpandSheetTests, ModesSitAtTheirPositionsAndTheNearestWinsTiesInOrder) {
    EXPECT_DOUBLE_EQ(panelTop(), 498);
    EXPECT_EQ(sheet->view()->backgroundColor(), gfx::Color::black().opacity(0.4));
    EXPECT_DOUBLE_EQ(sheet->position(Mode::hidden), 812);
    EXPECT_DOUBLE_EQ(sheet->position(Mode::expanded), 77);
    EXPECT_EQ(sheet->nearestMode(655), Mode::hidden) << "halfway: the earlier mode";
    EXPECT_EQ(sheet->nearestMode(654), Mode::collapsed);
    EXPECT_EQ(sheet->nearestMode(-50), Mode::expanded);
    // Both hear the switches, the presenting screen first (one hidden on embedding, then collapsed).
    EXPECT_EQ(presenting->switched, (std::vector<Mode>{Mode::hidden, Mode::collapsed}));
    EXPECT_EQ(gallery->switched, presenting->switched);

    ui::Window small{ui::Window::Configuration{{375, 250}, 1, {0, 0, 34, 0}}};
    auto shortWindow = std::make_shared<ui::UIWindow>(small);
    auto shortScreen = std::make_shared<ui::UIViewController>();
    ui::setRootViewController(*shortWindow, shortScreen);
    shortWindow->layoutAndDisplay();
    auto shortSheet = std::make_shared<BottomExpandVC>();
    shortSheet->present(std::make_shared<GalleryController>(), *shortScreen->view());
    EXPECT_DOUBLE_EQ(shortSheet->position(Mode::collapsed), 0);
}

TEST_F(BottomExpandSheetTests, DragsFollowTheFingerStopAtTheTopAndSnapOnRelease) {
    drag({180, 520}, {180, 20}, 10);
    EXPECT_DOUBLE_EQ(panelTop(), 77) << "an upward drag stops at the expanded position";
    EXPECT_EQ(sheet->currentMode(), Mode::expanded);
    EXPECT_DOUBLE_EQ(presenting->moves.back(), 77);

    drag({180, 100}, {180, 420}, 10);  // slowly to 397: nearer collapsed than expanded
    EXPECT_EQ(sheet->currentMode(), Mode::collapsed);
    EXPECT_DOUBLE_EQ(panelTop(), 498);

    // A flick down projects half a second of its speed and closes the sheet.
    drag({180, 520}, {180, 580}, 3, true);
    EXPECT_EQ(sheet->view()->superview(), nullptr);
    EXPECT_EQ(sheet->parent(), nullptr);
    EXPECT_EQ(presenting->closed, 1);
    EXPECT_EQ(gallery->closed, 1);
}

TEST_F(BottomExpandSheetTests, OnlyABackgroundTapClosesAndOnlyWhenAllowed) {
    tap({180, 600});  // on the panel
    EXPECT_EQ(sheet->currentMode(), Mode::collapsed);

    sheet->canCloseByBackgroundTap = false;
    tap({180, 200});
    EXPECT_EQ(sheet->currentMode(), Mode::collapsed);

    sheet->canCloseByBackgroundTap = true;
    tap({180, 200});
    EXPECT_EQ(sheet->view()->superview(), nullptr);
    EXPECT_EQ(presenting->closed, 1);
    EXPECT_EQ(presenting->switched.back(), Mode::hidden);
    EXPECT_EQ(sheet->view()->backgroundColor(), gfx::Color::clear());
}
