#include <UI/Kit/UIScrollView.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;
namespace gfx = platform::gfx;
using Kind = PointerEvent::Kind;

namespace {

class KitScrollViewTests : public ::testing::Test {
protected:
  ManualClockScope clock;
  Window surface{Window::Configuration{{300, 400}, 1, {}}};
  std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);
  std::shared_ptr<UIScrollView> scroll = std::make_shared<UIScrollView>(gfx::Rect{0, 0, 300, 400});

  void SetUp() override {
    scroll->setContentSize({300, 2000});
    window->addSubview(scroll);
    window->layoutAndDisplay();
  }
  void advance(double seconds) {
    clock->advance(seconds);
    RunLoop::main()->runUntilIdle();
  }
  void drag(gfx::Point from, gfx::Point to, int steps, double duration) {
    window->sendPointer({Kind::down, 0, from, clock->uptime()});
    for (int i = 1; i <= steps; ++i) {
      advance(duration / steps);
      window->sendPointer({Kind::move, 0, from + (to - from) * (double(i) / steps), clock->uptime()});
    }
    window->sendPointer({Kind::up, 0, to, clock->uptime()});
  }
};

}  // namespace

TEST_F(KitScrollViewTests, DraggingMovesTheBoundsAndTheDelegateSteersTheLanding) {
  struct Snap : UIScrollViewDelegate {
    int scrolls = 0;
    bool ended = false;
    void scrollViewDidScroll(UIScrollView&) override { ++scrolls; }
    void scrollViewWillEndDragging(UIScrollView&, gfx::Point velocity, gfx::Point& target) override {
      EXPECT_GT(velocity.y, 0);  // the content moves up: offsets grow
      target.y = std::round(target.y / 100) * 100;
    }
    void scrollViewDidEndDecelerating(UIScrollView&) override { ended = true; }
  } snap;
  scroll->delegate = &snap;
  auto row = std::make_shared<UIView>(gfx::Rect{0, 500, 300, 50});
  scroll->addSubview(row);

  drag({150, 350}, {150, 150}, 10, 0.2);  // a flick upwards
  EXPECT_GT(scroll->contentOffset().y, 150);
  EXPECT_EQ(scroll->bounds().origin, scroll->contentOffset());
  advance(5);
  EXPECT_TRUE(snap.ended);
  EXPECT_GT(snap.scrolls, 10);
  double landed = scroll->contentOffset().y;
  EXPECT_DOUBLE_EQ(landed, std::round(landed / 100) * 100);
  EXPECT_LE(landed, 1600);  // within the content

  // What scrolled into view is found where it is drawn.
  scroll->setContentOffset({0, 450});
  EXPECT_EQ(window->hitTest({10, 60}, nullptr), row.get());
  EXPECT_EQ(row->layer().node()->frameInRoot().minY(), 50);
}
