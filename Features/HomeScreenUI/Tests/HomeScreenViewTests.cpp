#include <HomeScreenUI/HomeScreenView.h>

#include <Reactive/PassthroughSubject.h>
#include <Reactive/Sink.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Node.h>
#include <UI/TestDriver.h>
#include <UI/ViewHost.h>
#include <UI/Window.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

namespace ui = platform::ui;
using mirevan::HomeScreenNavigationItem;

struct NamesFromAnywhere final : mirevan::HomeScreenMeetBotInteracting {
    platform::AnyPublisher<std::string> botNamePublisher() const override { return names; }
    platform::PassthroughSubject<std::string> names;
};

struct StubHomeModel final : mirevan::HomeScreenViewModelling {
    std::shared_ptr<mirevan::HomeScreenMeetBotViewModelling> meetBotViewModel() const override {
        return meet;
    }
    std::vector<HomeScreenNavigationItem> navigationItems() const override { return items; }
    bool isViewHidden() const override { return hidden; }
    std::optional<bool> isMeetBotShown() const override { return meetShown; }
    bool isNavigationShown() const override { return navigationShown; }

    void change(const std::function<void(StubHomeModel&)>& edit) {
        objectWillChange.send();
        edit(*this);
    }

    std::shared_ptr<NamesFromAnywhere> names = std::make_shared<NamesFromAnywhere>();
    int meets = 0;
    int skips = 0;
    std::shared_ptr<mirevan::HomeScreenMeetBotViewModel> meet =
        std::make_shared<mirevan::HomeScreenMeetBotViewModel>(
            names, mirevan::HomeScreenMeetBotViewModel::Output{[this] { ++meets; }, [this] { ++skips; }});
    std::vector<HomeScreenNavigationItem> items{{"Store", "store", false, {}}, {"Diary", "diary", true, {}}};
    bool hidden = false;
    std::optional<bool> meetShown;
    bool navigationShown = true;
};

TEST(HomeScreenViewTests, TheBottomSlotShowsTheCardThePanelOrNothing) {
    struct Case {
        std::optional<bool> meetShown;
        bool navigationShown;
        bool card;
        bool panel;
    };
    const std::vector<Case> cases{
        {std::nullopt, true, false, true}, {false, true, false, true},   {true, true, true, false},
        {true, false, true, false},        {false, false, false, false},
    };
    for (const auto& c : cases) {
        platform::ManualClockScope clock;
        ui::Window window;
        auto model = std::make_shared<StubHomeModel>();
        model->meetShown = c.meetShown;
        model->navigationShown = c.navigationShown;
        ui::ViewHost host(window,
                          mirevan::HomeScreenView{std::shared_ptr<mirevan::HomeScreenViewModelling>(model)});
        ui::TestDriver driver(host);
        driver.advance(0.5);
        EXPECT_EQ(driver.exists("home.meetCard"), c.card);
        EXPECT_EQ(driver.exists("home.navigationPanel"), c.panel);
    }
}

TEST(HomeScreenViewTests, PanelAndCardSitAtTheBottomWithTheirInsets) {
    platform::ManualClockScope clock;
    ui::Window window;
    auto model = std::make_shared<StubHomeModel>();
    ui::ViewHost host(window,
                      mirevan::HomeScreenView{std::shared_ptr<mirevan::HomeScreenViewModelling>(model)});
    ui::TestDriver driver(host);
    driver.advance(0.5);
    const auto panel = driver.frame("home.navigationPanel");
    EXPECT_NEAR(panel.minX(), 15, 0.5);
    EXPECT_NEAR(panel.maxX(), 375, 0.5);
    EXPECT_NEAR(panel.maxY(), 844 - 34 - 20, 0.5);
    EXPECT_TRUE(driver.exists("home.navigation.diary.dot"));
    EXPECT_FALSE(driver.exists("home.navigation.store.dot"));

    model->change([](StubHomeModel& m) { m.meetShown = true; });
    driver.advance(0.5);
    EXPECT_FALSE(driver.exists("home.navigationPanel"));
    const auto skip = driver.frame("home.meet.skip");
    const auto meet = driver.frame("home.meet.meet");
    EXPECT_NEAR(meet.minX(), 30, 0.5);
    EXPECT_NEAR(meet.maxX(), 360, 0.5);
    EXPECT_NEAR(meet.minY() - skip.maxY(), 15, 0.5);
    EXPECT_NEAR(meet.maxY(), 844 - 34 - 20, 0.5);
    EXPECT_NE(driver.findText("Meet your Mirevan"), nullptr) << "the placeholder until a name comes";

    driver.tap("home.meet.skip");
    driver.tap("home.meet.meet");
    driver.tap("home.meet.meet");
    EXPECT_EQ(model->skips, 1);
    EXPECT_EQ(model->meets, 2) << "the card does not swallow a second tap";
}

TEST(HomeScreenViewTests, ABotNameFromAnotherThreadReachesTheCardOnTheMainThread) {
    platform::ManualClockScope clock;
    auto model = std::make_shared<StubHomeModel>();
    std::thread::id setOn;
    auto watch = model->meet->objectWillChange |
                 platform::sink([&](platform::Void) { setOn = std::this_thread::get_id(); });
    std::thread([&] { model->names->names.send("Mira"); }).join();
    EXPECT_EQ(model->meet->botName(), "your Mirevan") << "not before the main queue runs";
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(model->meet->botName(), "Mira");
    EXPECT_EQ(setOn, std::this_thread::get_id());
}

// How opaque a node is drawn, its ancestors' opacity included.
double drawnOpacity(const ui::Node* node) {
    double opacity = 1;
    for (; node; node = node->parent()) opacity *= node->opacity;
    return opacity;
}

TEST(HomeScreenViewTests, HidingFadesTheWholeScreenOverAQuarterSecond) {
    platform::ManualClockScope clock;
    ui::Window window;
    auto model = std::make_shared<StubHomeModel>();
    ui::ViewHost host(window,
                      mirevan::HomeScreenView{std::shared_ptr<mirevan::HomeScreenViewModelling>(model)});
    ui::TestDriver driver(host);
    driver.advance(0.5);
    model->change([](StubHomeModel& m) { m.hidden = true; });
    driver.advance(0.125);
    const double halfway = drawnOpacity(driver.find("home.navigationPanel"));
    EXPECT_GT(halfway, 0.05);
    EXPECT_LT(halfway, 0.95);
    driver.advance(0.2);
    EXPECT_NEAR(drawnOpacity(driver.find("home.navigationPanel")), 0, 0.01);
    EXPECT_TRUE(driver.exists("home.navigationPanel")) << "the layout stays while invisible";
}

}  // namespace
