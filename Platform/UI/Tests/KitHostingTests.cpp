#include <UI/Kit/Hosting.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIWindow.h>
#include <UI/TestDriver.h>
#include <UI/UI.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;
namespace gfx = platform::gfx;
using Kind = PointerEvent::Kind;

namespace {

struct Badge {
    std::function<void()> onTap;
    AnyView body() const {
        return Text("New") | padding(EdgeInsets{4, 10, 4, 10}) |
               background(Rectangle().fill(gfx::Color::red())) | onTapGesture(onTap) |
               accessibilityIdentifier("badge");
    }
};

}  // namespace

TEST(KitHostingTests, AHostedDeclarativeViewSizesItselfDrawsAndTakesItsTaps) {
    ManualClockScope clock;
    Window surface{Window::Configuration{{300, 300}, 1, {}}};
    auto window = std::make_shared<UIWindow>(surface);
    auto behind = std::make_shared<UIControl>(gfx::Rect{0, 0, 300, 300});
    int behindTaps = 0, badgeTaps = 0;
    behind->addTarget(UIControlEvents::touchUpInside, [&](UIControl&) { ++behindTaps; });
    window->addSubview(behind);

    auto hosting = std::make_shared<UIHostingView>(Badge{[&] { ++badgeTaps; }});
    gfx::Size natural = hosting->intrinsicContentSize();
    EXPECT_GT(natural.width, 20);
    EXPECT_GT(natural.height, 8);
    hosting->setFrame({{50, 60}, natural});
    window->addSubview(hosting);
    window->layoutAndDisplay();
    RunLoop::main()->runUntilIdle();

    // Drawn in the window where the view is.
    auto* badge = [&]() -> Node* {
        std::vector<Node*> stack{surface.root().get()};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            if (n->accessibilityIdentifier == "badge") return n;
            for (auto& c : n->children()) stack.push_back(c.get());
        }
        return nullptr;
    }();
    ASSERT_NE(badge, nullptr);
    EXPECT_NEAR(badge->frameInRoot().minX(), 50, 0.5);
    EXPECT_NEAR(badge->frameInRoot().width(), natural.width, 0.5);
    EXPECT_EQ(surface.render().pixel(52, 62).rgba8(), gfx::Color::red().rgba8());

    auto tap = [&](gfx::Point p) {
        window->sendPointer({Kind::down, 0, p, clock->uptime()});
        window->sendPointer({Kind::up, 0, p, clock->uptime()});
        RunLoop::main()->runUntilIdle();
    };
    tap({55, 65});
    EXPECT_EQ(badgeTaps, 1);
    EXPECT_EQ(behindTaps, 0);
    tap({250, 250});  // away from the hosted content the view behind gets the touch
    EXPECT_EQ(behindTaps, 1);
}

TEST(KitHostingTests, ARepresentedViewIsLaidOutByTheDeclarativeLayout) {
    ManualClockScope clock;
    Window window{Window::Configuration{{300, 300}, 1, {}}};
    int made = 0, updates = 0;
    struct Screen {
        std::function<std::shared_ptr<UIView>()> make;
        std::function<void(UIView&)> update;
        AnyView body() const {
            return VStack({Text("Title"), AnyView(ViewRepresentable(make, update)) | frame(120, 40)}) |
                   accessibilityIdentifier("screen");
        }
    };
    std::shared_ptr<UILabel> label;
    ViewHost host(window, Screen{[&] {
                                     ++made;
                                     label = std::make_shared<UILabel>();
                                     label->setText("object layer");
                                     label->setAccessibilityIdentifier("embedded");
                                     return label;
                                 },
                                 [&](UIView&) { ++updates; }});
    TestDriver driver(host);
    driver.settle();
    ASSERT_TRUE(label);
    EXPECT_EQ(made, 1);
    EXPECT_GE(updates, 1);
    // Offered 120 × 40, the label takes its natural size, centred in that frame below the title.
    gfx::Size natural = label->intrinsicContentSize();
    EXPECT_EQ(label->bounds().size, natural);
    gfx::Rect title = driver.frameOfText("Title"), embedded = driver.frame("embedded");
    EXPECT_GT(embedded.minY(), title.maxY());
    EXPECT_NEAR(embedded.midX(), title.midX(), 0.5);
    EXPECT_NEAR(embedded.width(), natural.width, 1e-9);
    EXPECT_TRUE(driver.findText("object layer"));
}
