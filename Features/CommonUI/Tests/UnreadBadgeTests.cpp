#include <CommonUI/UnreadBadge.h>

#include <Runtime/ManualClock.h>
#include <UI/Modifiers.h>
#include <UI/TestDriver.h>
#include <UI/ViewHost.h>
#include <UI/Window.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace ui = platform::ui;

TEST(UnreadBadgeTests, IsATenPointDotLightAtTheTopAndDeepAtTheBottom) {
    platform::ManualClockScope clock;
    ui::Window window;
    // Offered the whole window, it still takes 10 × 10; its glow does not count in layout.
    ui::ViewHost host(window, ui::AnyView(mirevan::UnreadBadge{}) | ui::accessibilityIdentifier("badge"));
    ui::TestDriver driver(host);
    driver.settle();
    const auto frame = driver.frame("badge");
    EXPECT_NEAR(frame.width(), 10, 0.01);
    EXPECT_NEAR(frame.height(), 10, 0.01);

    const auto image = window.render();
    const auto top =
        image.pixel(static_cast<int>(frame.midX() * 3), static_cast<int>((frame.minY() + 1.5) * 3));
    const auto bottom =
        image.pixel(static_cast<int>(frame.midX() * 3), static_cast<int>((frame.maxY() - 1.5) * 3));
    EXPECT_GT(top.g, bottom.g + 0.04) << "#FFFA79 above #EFD445";
    EXPECT_GT(top.b, bottom.b + 0.1);
    // The glow reaches past the frame.
    const auto glow =
        image.pixel(static_cast<int>(frame.midX() * 3), static_cast<int>((frame.maxY() + 2) * 3));
    const auto away =
        image.pixel(static_cast<int>(frame.midX() * 3), static_cast<int>((frame.maxY() + 40) * 3));
    EXPECT_GT(std::abs(glow.b - away.b) + std::abs(glow.g - away.g), 0.05);
}

}  // namespace
