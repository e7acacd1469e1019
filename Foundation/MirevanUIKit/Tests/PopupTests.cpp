#include <MirevanUIKit/ActionErrorView.h>
#include <MirevanUIKit/ActionPopup.h>
#include <MirevanUIKit/Alert.h>
#include <MirevanUIKit/BottomSheet.h>
#include <MirevanUIKit/HapticEnvironment.h>

#include "KitFixture.h"

#include <Reactive/Published.h>

using namespace mirevan;
using mirevan::testing::KitFixture;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

struct AlertOwner : platform::ObservableObject {
    platform::Published<AlertPtr> first{this, nullptr};
    platform::Published<AlertPtr> second{this, nullptr};
};

ui::Binding<AlertPtr> bind(std::shared_ptr<AlertOwner> owner,
                           platform::Published<AlertPtr> AlertOwner::*field) {
    return ui::Binding<AlertPtr>([owner, field] { return ((*owner).*field).value(); },
                                 [owner, field](AlertPtr v) { ((*owner).*field) = std::move(v); });
}

// Two screens under one root, each handing its own alert up.
struct TwoScreens {
    ui::ObservedObject<AlertOwner> owner;
    ui::AnyView body() const {
        return ui::VStack{
            ui::Color::gray() | ui::frame(100, 100) | presentAlert(bind(owner.get(), &AlertOwner::first)),
            ui::Color::gray() | ui::frame(100, 100) | presentAlert(bind(owner.get(), &AlertOwner::second))};
    }
};

AlertPtr makeAlert(std::string title, std::function<void()> onOK = {}) {
    return std::make_shared<AlertVM>(
        title, std::nullopt, HapticEvent::warning(),
        std::vector<AlertVM::Action>{{AlertVM::ActionStyle::primary, "OK " + title, onOK}});
}

class PopupTests : public KitFixture {
protected:
    ui::AnyView withHaptics(ui::AnyView view) {
        return view | playHaptic(PlayHapticAction{[this](const HapticEvent& e) { haptics.push_back(e); }});
    }
    std::vector<HapticEvent> haptics;
};

TEST_F(PopupTests, AlertsHandedUpStackAndTheEarlierComesBackWhenTheLaterIsCleared) {
    auto owner = std::make_shared<AlertOwner>();
    host(withHaptics(ui::AnyView(TwoScreens{owner}) | alertPresentationContext()));
    owner->first = makeAlert("A");
    driver().advance(1);
    EXPECT_TRUE(driver().findText("A"));
    owner->second = makeAlert("B");
    driver().advance(1);
    EXPECT_TRUE(driver().findText("B"));
    EXPECT_FALSE(driver().findText("A"));

    // A tap on the dimmed background leaves the alert where it is.
    driver().tap({20, 800});
    driver().advance(1);
    EXPECT_TRUE(driver().findText("B"));

    owner->second = nullptr;
    driver().advance(1);
    EXPECT_TRUE(driver().findText("A"));  // a new card: its haptic plays again
    EXPECT_EQ(haptics.size(), 3u);
    owner->first = nullptr;
    driver().advance(1);
    EXPECT_FALSE(driver().findText("A"));
    EXPECT_FALSE(driver().findText("B"));
}

TEST_F(PopupTests, AnAlertButtonOnlyRunsItsAction) {
    auto owner = std::make_shared<AlertOwner>();
    int taps = 0;
    host(ui::AnyView(TwoScreens{owner}) | alertPresentationContext());
    owner->first = makeAlert("A", [&] { ++taps; });
    driver().advance(1);
    EXPECT_TRUE(driver().tapText("OK A"));
    driver().advance(1);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(driver().findText("A"));
}

struct SheetOwner : platform::ObservableObject {
    platform::Published<std::shared_ptr<BottomSheetVM<std::string>>> sheet{this, nullptr};
};

struct SheetScreen {
    ui::ObservedObject<SheetOwner> owner;
    ui::AnyView body() const {
        return ui::Color::gray() | bottomSheet<std::string>(
                                       owner->sheet.value(),
                                       [](const std::string& text) {
                                           return ui::Text(text) | ui::frame(std::nullopt, 200) |
                                                  ui::accessibilityIdentifier("sheet");
                                       },
                                       [](const std::string&) { return ui::AnyView(ui::Color::black()); });
    }
};

TEST_F(PopupTests, ABottomSheetClosesByItsButtonAnOutsideTapOrADrag) {
    enum class Close { button, outside, drag };
    for (Close close : {Close::button, Close::outside, Close::drag}) {
        auto owner = std::make_shared<SheetOwner>();
        int presented = 0, dismissed = 0;
        owner->sheet = BottomSheetVM<std::string>::make(
            BottomSheetStyle::solid, "Edit the fact", true, true, true, true, true, [&] { ++presented; },
            [&, o = owner.get()] {
                ++dismissed;
                o->sheet = nullptr;
            });
        host(withHaptics(ui::AnyView(SheetScreen{owner})));
        driver().advance(0.5);
        ASSERT_EQ(presented, 1);
        const auto sheet = driver().frame("sheet");
        EXPECT_NEAR(sheet.maxY(), 844 - 34, 1);
        switch (close) {
            case Close::button:
                // The close button sits 15 points in from the sheet's top and trailing edges.
                EXPECT_TRUE(driver().tap({390 - 15 - 17, sheet.minY() - 30 + 15 + 17}));
                break;
            case Close::outside:
                EXPECT_TRUE(driver().tap({195, 100}));
                break;
            case Close::drag:
                driver().drag(sheet.center(), sheet.center() + ui::Point{0, 150}, 0.2);
                break;
        }
        EXPECT_EQ(dismissed, 0);  // not before the sheet has slid out
        driver().advance(0.5);
        EXPECT_EQ(dismissed, 1) << int(close);
        EXPECT_FALSE(driver().exists("sheet")) << int(close);
        // Open and close sounds of the window, the close button's own haptic between them.
        ASSERT_EQ(haptics.size(), close == Close::button ? 3u : 2u);
        EXPECT_EQ(haptics.front(), HapticEvent::windowOpen());
        EXPECT_EQ(haptics.back(), HapticEvent::windowClose());
        haptics.clear();
    }
}

struct ActionOwner : platform::ObservableObject {
    platform::Published<std::shared_ptr<ActionPopupVM>> popup{this, nullptr};
};

struct ActionScreen {
    ui::ObservedObject<ActionOwner> owner;
    ui::AnyView body() const { return ui::Color::gray() | actionPopup(owner->popup.value()); }
};

TEST_F(PopupTests, TheActionPopupReportsTheChosenRowOnlyAfterItHasClosed) {
    auto owner = std::make_shared<ActionOwner>();
    std::vector<std::optional<int>> reports;
    owner->popup =
        std::make_shared<ActionPopupVM>(std::vector<ActionItem>{{ActionItem::Style::common, "Choose"},
                                                                {ActionItem::Style::common, "Take"},
                                                                {ActionItem::Style::destructive, "Remove"}},
                                        "Photo", [&](std::optional<int> index) {
                                            reports.push_back(index);
                                            owner->popup = nullptr;
                                        });
    host(ui::AnyView(ActionScreen{owner}));
    driver().advance(0.5);
    EXPECT_TRUE(driver().tapText("Remove"));
    EXPECT_TRUE(reports.empty());
    driver().advance(0.5);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], 2);

    // Closed from outside: no row.
    owner->popup =
        std::make_shared<ActionPopupVM>(std::vector<ActionItem>{{ActionItem::Style::common, "Choose"}},
                                        "Photo", [&](std::optional<int> index) { reports.push_back(index); });
    driver().advance(0.5);
    driver().tap({195, 100});
    driver().advance(0.5);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1], std::nullopt);
}

TEST_F(PopupTests, TheActionErrorViewInsetsByLayoutAndRunsItsActionPerTap) {
    for (auto [type, inset] : {std::pair{LayoutType::regular, 30.0}, std::pair{LayoutType::compact, 30.0},
                               std::pair{LayoutType::small, 15.0}}) {
        int retries = 0;
        const std::string message(200, 'x');  // wraps: the message takes the width it is given
        host(ui::AnyView(ActionErrorView(ActionErrorView::Error(message, "Retry", [&] { ++retries; }))) |
             layoutType(type));
        const auto text = driver().frameOfText(message);
        // Wrapped lines end short of the width by less than a glyph, evenly on both sides.
        EXPECT_GE(text.minX(), inset) << int(type);
        EXPECT_LT(text.minX(), inset + 5) << int(type);
        EXPECT_NEAR(text.minX(), 390 - text.maxX(), 0.5) << int(type);
        EXPECT_TRUE(driver().tapText("Retry"));
        EXPECT_TRUE(driver().tapText("Retry"));
        EXPECT_EQ(retries, 2);
    }
}

}  // namespace
