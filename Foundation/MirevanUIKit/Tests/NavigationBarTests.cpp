#include <MirevanUIKit/NavigationBar.h>
#include <MirevanUIKit/NavigationBarConfig.h>
#include <MirevanUIKit/NavigationBarInstallation.h>

#include <Runtime/ManualClock.h>
#include <UI/TestDriver.h>
#include <UI/UI.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

// A 34-point square with the bar item's 15 points above and below, as the back and close items are.
NavigationBarCustomItem squareItem(std::string id) {
    return NavigationBarCustomItem(ui::Color::white() | ui::frame(34, 34) | ui::accessibilityIdentifier(id) |
                                   ui::padding(ui::EdgeInsets{15, 0, 15, 0}));
}

NavigationBarCustomItem centreItem() {
    return NavigationBarCustomItem(ui::Color::red() | ui::accessibilityIdentifier("centre"));
}

ui::AnyView measured(ui::AnyView bar) {
    return bar | ui::background(ui::Color::clear() | ui::accessibilityIdentifier("bar")) |
           ui::frame(ui::FlexibleFrame{.maxHeight = std::numeric_limits<double>::infinity(),
                                       .alignment = ui::Alignment::top()});
}

class NavigationBarTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    ui::Window window;
};

// The centre's frame starts after the 12.5-point spacer, the leading cells (L), its own 7.5 points and
// max(T - L, 0); its trailing side carries max(L - T, 0) more, and it shares the rest of the row with the
// flexible spacer before the trailing side.
TEST_F(NavigationBarTests, TheCentreIsPaddedOnItsNarrowerSideByTheDifferenceOfTheSides) {
    struct Case {
        const char* name;
        NavigationBarLeading leading;
        NavigationBarTrailing trailing;
        double l, t;
        std::optional<double> height;
    };
    const Case cases[] = {
        {"empty sides",
         NavigationBarLeading(ui::EmptyView{}),
         NavigationBarTrailing(ui::EmptyView{}),
         0,
         0,
         {}},
        {"medium back item", NavigationBarLeading(squareItem("back")), NavigationBarTrailing(ui::EmptyView{}),
         49, 0, 64},
        {"back and close", NavigationBarLeading(squareItem("back")),
         NavigationBarTrailing(squareItem("close")), 49, 49, 64},
        {"two close items", NavigationBarLeading(ui::EmptyView{}),
         NavigationBarTrailing(squareItem("close1"), squareItem("close2")), 0, 98, 64},
    };
    constexpr double kPixel = 0.34;  // a pixel at scale 3
    for (const auto& c : cases) {
        ui::ViewHost host(window, measured(NavigationBar(c.leading, centreItem(), c.trailing)));
        ui::TestDriver driver(host);
        driver.settle();
        EXPECT_NEAR(driver.frame("centre").minX(), 12.5 + c.l + 7.5 + std::max(c.t - c.l, 0.0), kPixel)
            << c.name;
        if (c.l > 0 || c.t > 0) {
            const double share = (390 - 25 - c.l - c.t) / 2;
            EXPECT_NEAR(driver.frame("centre").maxX(), 12.5 + c.l + share - 7.5 - std::max(c.l - c.t, 0.0),
                        kPixel)
                << c.name;
        }
        if (c.height) {
            EXPECT_NEAR(driver.frame("bar").height(), *c.height, 0.01) << c.name;
        }
    }
}

TEST_F(NavigationBarTests, TrailingItemsAreFifteenPointsApartAndAlignedAtTheTop) {
    ui::ViewHost host(
        window, measured(NavigationBar(
                    NavigationBarLeading(NavigationBarCustomItem(ui::Color::white() | ui::frame(20, 20) |
                                                                 ui::accessibilityIdentifier("small"))),
                    centreItem(), NavigationBarTrailing(squareItem("close1"), squareItem("close2")))));
    ui::TestDriver driver(host);
    driver.settle();
    EXPECT_NEAR(driver.frame("close2").minX() - driver.frame("close1").maxX(), 15, 0.01);
    EXPECT_NEAR(driver.frame("close2").maxX(), 390 - 20, 0.34);
    EXPECT_NEAR(driver.frame("small").minY(), driver.frame("bar").minY(), 0.01);
}

TEST_F(NavigationBarTests, ContributionsCombineHiddenFirstAndTheLastNameOfAPlace) {
    using Item = NavigationBarConfig::Item;
    auto fold = [](std::vector<NavigationBarConfig> contributions) {
        auto value = NavigationBarConfigKey::defaultValue();
        for (const auto& c : contributions) NavigationBarConfigKey::reduce(value, c);
        return value;
    };
    const auto trailing = Item::trailing(ui::Text("t"));
    const auto leading = Item::leading(ui::Text("l"));
    const auto second = Item::trailing(ui::Text("t2"));

    EXPECT_EQ(
        NavigationBarConfig(false, {trailing, second}).items.at(NavigationBarConfig::ItemPlacement::trailing),
        second.state);
    EXPECT_EQ(NavigationBarConfig(false, {}), NavigationBarConfigKey::defaultValue());
    EXPECT_TRUE(fold({NavigationBarConfig(true, {}), NavigationBarConfig(false, {})}).isHidden);
    EXPECT_TRUE(fold({NavigationBarConfig(false, {}), NavigationBarConfig(true, {})}).isHidden);
    const auto emptied =
        fold({NavigationBarConfig(false, {trailing}), NavigationBarConfig(false, {Item::hiddenTrailing()})});
    EXPECT_TRUE(std::holds_alternative<NavigationBarConfig::Hidden>(
        emptied.items.at(NavigationBarConfig::ItemPlacement::trailing)));
    EXPECT_EQ(
        fold({NavigationBarConfig(false, {trailing}), NavigationBarConfig(false, {leading})}).items.size(),
        2u);
    // Items made again from the same views are new items.
    EXPECT_NE(NavigationBarConfig(false, {Item::leading(ui::Text("l"))}),
              NavigationBarConfig(false, {Item::leading(ui::Text("l"))}));
}

// The screen the bars are put on: a configuration published from deep inside.
ui::AnyView screenPublishing(std::string trailingId) {
    return ui::Color::gray() | ui::accessibilityIdentifier("content") |
           navigationBarConfig(
               false, {NavigationBarConfig::Item::trailing(ui::Color::white() | ui::frame(34, 34) |
                                                           ui::accessibilityIdentifier(trailingId) |
                                                           ui::padding(ui::EdgeInsets{15, 0, 15, 0}))});
}

TEST_F(NavigationBarTests, OnlyTheOutermostConfigurableBarDrawsAndItShowsWhatIsPublishedBelowTheInner) {
    std::optional<NavigationBarConfig> seenAbove;
    ui::ViewHost host(
        window, screenPublishing("inner.item") | configurableNavigationBar() | configurableNavigationBar() |
                    onNavigationBarConfigChange(false, [&](const NavigationBarConfig& c) { seenAbove = c; }));
    ui::TestDriver driver(host);
    driver.advance(1);
    ASSERT_TRUE(driver.exists("inner.item"));
    // One bar, 64 points, above the content.
    EXPECT_NEAR(driver.frame("content").minY(), 47 + 64, 0.01);
    EXPECT_NEAR(driver.frame("inner.item").minY(), 47 + 15, 0.01);
    ASSERT_TRUE(seenAbove);
    EXPECT_EQ(*seenAbove, NavigationBarConfigKey::defaultValue());
}

TEST_F(NavigationBarTests, AResetPresenceDrawsBothBars) {
    ui::ViewHost host(window, (screenPublishing("inner.item") | configurableNavigationBar() |
                               resetNavigationBarPresence() | ui::accessibilityIdentifier("inner.screen")) |
                                  navigationBar(false, NavigationBarLeading(squareItem("outer.item")),
                                                ui::EmptyView{}, NavigationBarTrailing(ui::EmptyView{})));
    ui::TestDriver driver(host);
    driver.advance(1);
    EXPECT_NEAR(driver.frame("outer.item").minY(), 47 + 15, 0.01);
    EXPECT_NEAR(driver.frame("inner.item").minY(), 47 + 64 + 15, 0.01);
    EXPECT_NEAR(driver.frame("content").minY(), 47 + 128, 0.01);
}

TEST_F(NavigationBarTests, AHiddenBarTakesNoInset) {
    ui::ViewHost host(window, ui::Color::gray() | ui::accessibilityIdentifier("content") |
                                  navigationBar(true, NavigationBarLeading(squareItem("item")),
                                                ui::EmptyView{}, NavigationBarTrailing(ui::EmptyView{})));
    ui::TestDriver driver(host);
    driver.settle();
    EXPECT_FALSE(driver.exists("item"));
    EXPECT_NEAR(driver.frame("content").minY(), 47, 0.01);
}

}  // namespace

namespace {

TEST_F(NavigationBarTests, ATitlePublishedFromInsideShowsInTheCentreVerbatimAndTheLastCombinedWins) {
    ui::ViewHost host(window, ui::Color::gray() | navigationBarTitle("onboarding_sign_in_log_in") |
                                  ui::padding(1) | navigationBarTitle("Your pronouns", "We need this.") |
                                  configurableNavigationBar());
    ui::TestDriver driver(host);
    driver.advance(1);
    EXPECT_TRUE(driver.findText("Your pronouns"));
    EXPECT_TRUE(driver.findText("We need this."));
    EXPECT_FALSE(driver.findText("onboarding_sign_in_log_in"));

    ui::Window otherWindow;
    ui::ViewHost alone(otherWindow, ui::Color::gray() | navigationBarTitle("onboarding_sign_in_log_in") |
                                        configurableNavigationBar());
    ui::TestDriver aloneDriver(alone);
    aloneDriver.advance(1);
    // Strings are shown as given, even one that looks like a key.
    EXPECT_TRUE(aloneDriver.findText("onboarding_sign_in_log_in"));
}

}  // namespace
