#include "KitFixture.h"

#include <MirevanUIKit/SafeArea.h>

namespace mirevan {
namespace {

using namespace testing;

class SafeAreaTest : public KitFixture {};

TEST_F(SafeAreaTest, SafeAreaPaddingWidensTheSafeArea) {
    host(ui::Color::red() | ui::accessibilityIdentifier("content") | safeAreaPadding({10, 0, 20, 0}));
    auto f = driver().frame("content");
    EXPECT_NEAR(f.minY(), 47 + 10, 0.5);
    EXPECT_NEAR(f.maxY(), 844 - 34 - 20, 0.5);
}

TEST_F(SafeAreaTest, AReaderSeesTheDevicesInsetsEvenWhereLayoutIgnoresThem) {
    std::vector<gfx::EdgeInsets> seen;
    auto reader = [&](ui::SafeAreaRegions regions) {
        return ui::AnyView(SafeAreaReader(regions, [&](const gfx::EdgeInsets& insets) {
            seen.push_back(insets);
            return ui::AnyView(ui::Color::red());
        }));
    };
    host(reader(ui::SafeAreaRegions::all) | ui::ignoresSafeArea());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), gfx::EdgeInsets{}) << "zero until measured";
    EXPECT_EQ(seen.back(), (gfx::EdgeInsets{47, 0, 34, 0}));

    window().setKeyboardHeight(300.4);
    driver().settle();
    EXPECT_EQ(seen.back(), (gfx::EdgeInsets{47, 0, 300, 0})) << "rounded to whole points";

    seen.clear();
    host(reader(ui::SafeAreaRegions::keyboard) | ui::ignoresSafeArea());
    EXPECT_EQ(seen.back(), (gfx::EdgeInsets{0, 0, 300, 0}));
}

TEST_F(SafeAreaTest, KeyboardAvoidingPaddingClearsTheInsetOrTheKeyboard) {
    host(ui::VStack({ui::Spacer(), ui::Color::red() | ui::frame(std::nullopt, 50) |
                                       ui::accessibilityIdentifier("bar") |
                                       keyboardAvoidingPadding(ui::Edge::bottom, 15, 5)}));
    driver().settle();
    EXPECT_NEAR(driver().frame("bar").maxY(), 844 - 34 - 5, 0.5) << "spacing above the device's inset";

    window().setKeyboardHeight(300);
    driver().settle();
    driver().settle();
    EXPECT_NEAR(driver().frame("bar").maxY(), 844 - 300 - 15, 0.5) << "the minimum above the keyboard";
}

TEST_F(SafeAreaTest, TouchesAreReportedBesideTheViewsOwnButton) {
    int began = 0, moved = 0, ended = 0, taps = 0;
    host(ui::Button("Send", [&] { ++taps; }) | ui::frame(200, 60) | ui::accessibilityIdentifier("button") |
         onTouchesBegan([&](const auto&) { ++began; }) | onTouchesMoved([&](const auto&) { ++moved; }) |
         onTouchesEnded([&](const auto&) { ++ended; }));
    auto c = driver().frame("button").center();
    driver().pointer(ui::PointerEvent::Kind::down, c);
    driver().pointer(ui::PointerEvent::Kind::move, c + ui::Point{2, 0});
    driver().pointer(ui::PointerEvent::Kind::move, c + ui::Point{4, 0});
    driver().pointer(ui::PointerEvent::Kind::up, c + ui::Point{4, 0});
    driver().settle();
    EXPECT_EQ(began, 1);
    EXPECT_GE(moved, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(taps, 1) << "the button keeps its touch";
}

}  // namespace
}  // namespace mirevan
