#include <MirevanUIKit/HapticEnvironment.h>
#include <MirevanUIKit/Toast.h>

#include "KitFixture.h"

#include <Reactive/Published.h>

using namespace mirevan;
using mirevan::testing::KitFixture;
namespace ui = platform::ui;

namespace {

constexpr double kSafeBottom = 844 - 34;

struct ToastOwner : platform::ObservableObject {
    platform::Published<std::shared_ptr<ToastViewModel>> toast{this, nullptr};
};

// A screen whose feature hands its toast to the context at the root.
struct ToastingScreen {
    ui::ObservedObject<ToastOwner> owner;
    ui::AnyView body() const { return ui::Color::gray() | toast(owner->toast.value()); }
};

class ToastTests : public KitFixture {
protected:
    std::shared_ptr<ToastViewModel> make(std::string text, ToastDuration duration = {},
                                         bool byGestures = true) {
        return std::make_shared<ToastViewModel>(std::move(text), ToastPosition::bottom, duration, byGestures,
                                                HapticEvent::windowOpen(),
                                                [this, text] { dismissed.push_back(text); });
    }
    ui::AnyView withHaptics(ui::AnyView view) {
        return view | playHaptic(PlayHapticAction{[this](const HapticEvent& e) { haptics.push_back(e); }});
    }
    void showInPlace(const std::shared_ptr<ToastViewModel>& model) {
        host(withHaptics(ui::Color::gray() | toastOverlay(model)));
    }
    bool onScreen(const std::string& text) {
        auto* node = driver().findText(text);
        return node && driver().frameOfText(text).maxY() <= kSafeBottom;
    }
    std::vector<std::string> dismissed;
    std::vector<HapticEvent> haptics;
};

TEST_F(ToastTests, StaysThreeSecondsAfterItsEntranceAndReportsOnceItHasLeft) {
    auto model = make("Saved");
    showInPlace(model);
    EXPECT_FALSE(onScreen("Saved"));  // it slides in from below the edge
    driver().advance(0.4);
    EXPECT_TRUE(onScreen("Saved"));
    ASSERT_EQ(haptics.size(), 1u);
    EXPECT_EQ(haptics[0], HapticEvent::windowOpen());
    driver().advance(2.8);  // 3.2 s: 2.9 s after the entrance ended
    EXPECT_TRUE(model->shouldPresent.value());
    driver().advance(0.2);
    EXPECT_FALSE(model->shouldPresent.value());
    EXPECT_TRUE(dismissed.empty());  // not until the exit has run
    driver().advance(0.4);
    EXPECT_EQ(dismissed, std::vector<std::string>{"Saved"});
    EXPECT_FALSE(onScreen("Saved"));
}

TEST_F(ToastTests, TapsDismissOnlyWhenGesturesMay) {
    for (bool byGestures : {true, false}) {
        auto model = make("Tap me", ToastDuration::permanent(), byGestures);
        showInPlace(model);
        driver().advance(0.4);
        auto card = driver().frameOfText("Tap me");
        driver().tap(card.center());
        EXPECT_EQ(model->shouldPresent.value(), !byGestures);
        // The spacing under the card is outside its tap area.
        model->shouldPresent = true;
        driver().advance(0.4);
        driver().tap({card.midX(), card.maxY() + 13 + 7});
        EXPECT_TRUE(model->shouldPresent.value());
    }
}

TEST_F(ToastTests, ADragShortOfHalfTheHeightSpringsBackAndALongOneCloses) {
    auto model = make("Drag me", ToastDuration::permanent());
    showInPlace(model);
    driver().advance(0.4);
    const auto rest = driver().frameOfText("Drag me");

    driver().drag(rest.center(), rest.center() + ui::Point{0, 12}, 1.0);
    driver().advance(1);
    EXPECT_TRUE(model->shouldPresent.value());
    EXPECT_NEAR(driver().frameOfText("Drag me").minY(), rest.minY(), 0.5);

    driver().drag(rest.center(), rest.center() + ui::Point{0, 90}, 0.2);
    EXPECT_FALSE(model->shouldPresent.value());
    driver().advance(0.5);
    EXPECT_EQ(dismissed.size(), 1u);

    // Shown again, it rests where it did, not where it was let go.
    model->present();
    driver().advance(0.5);
    EXPECT_NEAR(driver().frameOfText("Drag me").minY(), rest.minY(), 0.5);
}

TEST_F(ToastTests, AHidingScheduledForAnEarlierPresentationLeavesALaterOneAlone) {
    auto model = make("Again");
    showInPlace(model);
    driver().advance(1);  // shown; its hiding is due at 3.3 s
    model->dismiss();
    driver().advance(0.5);
    model->present();  // 1.5 s: this presentation hides at 4.5 s
    driver().advance(2.2);
    EXPECT_TRUE(model->shouldPresent.value());  // 3.7 s
    driver().advance(1);
    EXPECT_FALSE(model->shouldPresent.value());  // 4.7 s
}

TEST_F(ToastTests, TheContextShowsTheLastToastHandedUpAndASecondReplacesTheFirst) {
    auto owner = std::make_shared<ToastOwner>();
    auto first = make("First", ToastDuration::permanent());
    owner->toast = first;
    host(withHaptics(ui::AnyView(ToastingScreen{owner}) | toastPresentationContext()));
    driver().advance(0.5);  // handed over at the first appearance
    EXPECT_TRUE(onScreen("First"));

    auto second = make("Second", ToastDuration::permanent());
    owner->toast = second;
    driver().advance(0.5);
    EXPECT_FALSE(driver().findText("First"));  // faded out in 0.2 s, without its exit
    EXPECT_TRUE(onScreen("Second"));
    EXPECT_TRUE(dismissed.empty());
    EXPECT_EQ(haptics.size(), 2u);

    owner->toast = nullptr;  // the feature clears it: the context drops it
    driver().advance(0.5);
    EXPECT_FALSE(driver().findText("Second"));
}

TEST_F(ToastTests, WithoutAContextNothingIsShown) {
    auto owner = std::make_shared<ToastOwner>();
    owner->toast = make("Lost");
    host(ui::AnyView(ToastingScreen{owner}));
    driver().advance(1);
    EXPECT_FALSE(driver().findText("Lost"));
}

}  // namespace
