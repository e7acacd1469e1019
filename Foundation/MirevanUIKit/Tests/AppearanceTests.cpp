#include "KitFixture.h"

#include <MirevanUIKit/AppearanceModifiers.h>
#include <MirevanUIKit/Spinner.h>
#include <MirevanUIKit/SpinnerView.h>
#include <MirevanUIKit/StyleModifiers.h>

#include <Logger/Logger.h>
#include <LoggerTesting/RecordingLogHandler.h>
#include <Reactive/Published.h>
#include <UI/Kit/UIApplication.h>

namespace mirevan {
namespace {

using namespace testing;

struct Screen : platform::ObservableObject {
    platform::Published<bool> isShown{this, true};
    platform::Published<bool> isPresented{this, true};
};

struct Presenter {
    ui::ObservedObject<Screen> screen;
    std::function<platform::Task<void>()> setUp;
    std::function<void(bool)> activity;
    ui::AnyView body() const {
        ui::AnyView sheet;
        if (screen->isPresented)
            sheet = ui::Color::white() | ui::frame(100, 100) | onFirstAppear(setUp) |
                    windowPresentationHaptics() | traceLifecycle("Sheet", screen->isShown) |
                    onActiveChange(activity);
        return ui::ZStack(ui::Alignment::center(), {ui::Color::black(), sheet});
    }
};

class AppearanceTest : public KitFixture {};

TEST_F(AppearanceTest, PresentingAndDismissingASheet) {
    auto handler = std::make_shared<RecordingLogHandler>();
    Logger::shared().setLogHandlers({handler});
    auto screen = std::make_shared<Screen>();
    int setUps = 0;
    std::vector<HapticEvent> played;
    std::vector<bool> activity;
    ui::UIApplication::shared().becomeActive();
    host(Presenter{screen,
                   [&]() -> platform::Task<void> {
                       ++setUps;
                       co_return;
                   },
                   [&](bool active) { activity.push_back(active); }} |
         playHaptic({[&](const HapticEvent& e) { played.push_back(e); }}));
    driver().settle();
    EXPECT_EQ(setUps, 1);
    EXPECT_EQ(played, (std::vector<HapticEvent>{HapticEvent::windowOpen()}));
    EXPECT_EQ(activity, (std::vector<bool>{true}));

    screen->isShown = false;
    driver().settle();
    screen->isShown = true;
    driver().settle();
    ui::UIApplication::shared().enterBackground();
    driver().settle();
    EXPECT_EQ(activity, (std::vector<bool>{true, false}));

    screen->isPresented = false;
    driver().settle();
    EXPECT_EQ(played.back(), HapticEvent::windowClose());
    std::vector<std::string> lines;
    for (const auto& entry : handler->entries()) lines.push_back(entry.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Sheet did appear", "Sheet was hidden", "Sheet was shown",
                                               "Sheet did disappear"}));
    Logger::shared().setLogHandlers({});
}

TEST(SpinnerTests, LineWidthsFollowTheSize) {
    struct Case {
        double side, declarative, objectLayer;
    };
    for (auto c : {Case{12, 2, 1.2}, Case{14, 3, 1.7}, Case{20, 3, 3}, Case{24, 3, 3}, Case{34, 4, 4},
                   Case{48, 4, 4}}) {
        EXPECT_EQ(Spinner::lineWidth(gfx::Size{c.side, c.side}), c.declarative) << c.side;
        EXPECT_EQ(SpinnerView::lineWidth(c.side), c.objectLayer) << c.side;
    }
    EXPECT_EQ(Spinner::lineWidth(gfx::Size{100, 40}), 4);
    EXPECT_EQ(Spinner::lineWidth(std::nullopt), 0);
}

TEST(SpinnerTests, TheObjectLayerSpinnerTurnsWhileCycling) {
    platform::ManualClockScope clock;
    auto view = std::make_shared<SpinnerView>(Spinner::Style::dark);
    view->setFrame({0, 0, 40, 20});
    view->layoutIfNeeded();
    EXPECT_EQ(view->spinnerArcLayer()->lineWidth(), 3);
    auto box = view->spinnerArcLayer()->path()->boundingRect();
    EXPECT_NEAR(box.width(), 17, 0.01) << "radius 8.5 about (20, 10)";
    EXPECT_NEAR(box.midX(), 20, 0.01);
    EXPECT_EQ(view->layer().cornerRadius(), 20);
    EXPECT_EQ(view->backingArcLayer()->strokeColor(), Spinner::color(Spinner::Style::dark).opacity(0.1));

    view->startAnimating();
    view->startAnimating();
    EXPECT_EQ(view->spinnerArcLayer()->animationKeys().size(), 1u);
    view->stopAnimating();
    EXPECT_TRUE(view->spinnerArcLayer()->animationKeys().empty());
}

TEST(CornerRadiusTests, RadiusFollowsTheHeight) {
    struct Case {
        double height, radius;
    };
    for (auto c : {Case{16, 5}, Case{24, 9}, Case{34, 14}, Case{44, 19}, Case{45, 24}, Case{145, 24}})
        EXPECT_EQ(CornerRadiusCalculator::cornerRadius(c.height), c.radius) << c.height;
}

}  // namespace
}  // namespace mirevan
