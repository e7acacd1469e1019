#include <UI/Kit/Controllers/UINavigationController.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using namespace platform::ui;
namespace gfx = platform::gfx;
using Kind = PointerEvent::Kind;

namespace {

// A navigation stack in a window of 390 × 844 points (scale 1) whose status bar is 47 high.
struct BarFixture {
    ManualClockScope clock;
    Window surface{Window::Configuration{{390, 844}, 1, {47, 0, 34, 0}}};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);
    std::shared_ptr<UIViewController> inbox = screen("Inbox", gfx::Color::blue());
    std::shared_ptr<UINavigationController> nav = std::make_shared<UINavigationController>(inbox);
    UINavigationBar& bar = nav->navigationBar();

    BarFixture() {
        setRootViewController(*window, nav);
        window->layoutAndDisplay();
    }
    static std::shared_ptr<UIViewController> screen(std::string title, gfx::Color color) {
        auto vc = std::make_shared<UIViewController>();
        vc->navigationItem().title = std::move(title);
        vc->view()->setBackgroundColor(color);
        return vc;
    }
    void tap(UIView& view) {
        gfx::Point p = view.convert(view.bounds().center(), nullptr);
        window->sendPointer({Kind::down, 0, p, clock->uptime()});
        window->sendPointer({Kind::up, 0, p, clock->uptime()});
        RunLoop::main()->runUntilIdle();
    }
    std::string title() {
        auto* label = dynamic_cast<UILabel*>(bar.titleView());
        return label ? label->text() : "";
    }
    static std::shared_ptr<UIBarButtonItem> item(std::string title, std::function<void()> action = {},
                                                 bool enabled = true) {
        auto item = std::make_shared<UIBarButtonItem>();
        item->title = std::move(title);
        item->action = std::move(action);
        item->isEnabled = enabled;
        return item;
    }
    gfx::Color pixel(double x, double y) {
        window->layoutAndDisplay();
        return surface.render().pixel(int(x), int(y));
    }
};

}  // namespace

TEST(KitNavigationBar, DrawsTitleAndItemsAsButtonsThatRunTheirActions) {
    BarFixture f;
    int edits = 0, adds = 0;
    auto edit = BarFixture::item("Edit", [&] { ++edits; });
    auto add = BarFixture::item(
        "Add", [&] { ++adds; }, false);
    f.inbox->navigationItem().rightBarButtonItems = {edit, add};
    f.bar.reloadItems();
    f.window->layoutAndDisplay();

    EXPECT_EQ(f.title(), "Inbox");
    EXPECT_NEAR(f.bar.titleView()->convert(f.bar.titleView()->bounds(), nullptr).midX(), 195, 0.5)
        << "centred";
    EXPECT_EQ(f.bar.backButton(), nullptr) << "nothing to go back to";
    auto* editView = f.bar.view(*edit);
    auto* addView = f.bar.view(*add);
    ASSERT_TRUE(editView && addView);
    gfx::Rect editFrame = editView->convert(editView->bounds(), nullptr);
    EXPECT_NEAR(editFrame.maxX(), 390 - UINavigationBar::kMargin, 0.5)
        << "the first right item sits at the edge";
    EXPECT_LT(addView->convert(addView->bounds(), nullptr).maxX(), editFrame.minX());
    EXPECT_NEAR(editFrame.midY(), 47 + 22, 0.5) << "in the bar, below the status bar";
    f.tap(*editView);
    f.tap(*addView);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(adds, 0) << "a disabled item does nothing";
    // Items dropped by their navigation item while still shown keep working until the bar reloads.
    f.inbox->navigationItem().rightBarButtonItems.clear();
    edit.reset();
    f.tap(*editView);
    EXPECT_EQ(edits, 2);
}

TEST(KitNavigationBar, BackgroundIsOpaqueTranslucentOrHiddenAndReachesUnderTheStatusBar) {
    struct Case {
        const char* name;
        std::optional<gfx::Color> tint;
        bool translucent, hidden;
        // At the top of the window and inside the bar, over the blue content.
        std::function<bool(gfx::Color)> looks;
    };
    auto is = [](gfx::Color want) { return [want](gfx::Color px) { return px.rgba8() == want.rgba8(); }; };
    const Case cases[] = {
        {"opaque tint", gfx::Color::red(), false, false, is(gfx::Color::red())},
        {"translucent white: the content shows through", std::nullopt, true, false,
         [](gfx::Color px) { return px.r > 0.8 && px.b > px.r + 0.03; }},
        {"hidden", gfx::Color::red(), false, true, is(gfx::Color::blue())},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        BarFixture f;
        f.bar.barTintColor = c.tint;
        f.bar.isTranslucent = c.translucent;
        f.bar.updateAppearance();
        f.nav->setNavigationBarHidden(c.hidden, false);
        for (double y : {5.0, 50.0}) {
            auto px = f.pixel(300, y);
            EXPECT_TRUE(c.looks(px)) << y << ": " << px.r << " " << px.g << " " << px.b;
        }
        EXPECT_EQ(f.pixel(300, 200).rgba8(), gfx::Color::blue().rgba8()) << "the content below the bar";
    }
}

TEST(KitNavigationBar, ItemsMoveWithPushAndPopAndTheBackButtonPops) {
    BarFixture f;
    auto detail = BarFixture::screen("Detail", gfx::Color::green());
    f.nav->pushViewController(detail, true);
    f.clock->advance(0.175);
    // Half way both titles are drawn, the old one fading out, the new one fading in.
    std::vector<std::pair<std::string, double>> titles;
    for (auto& content : f.bar.subviews())
        for (auto& sub : content->subviews())
            if (auto* label = dynamic_cast<UILabel*>(sub.get());
                label && !label->text().empty() && label->superview() == content.get())
                titles.emplace_back(label->text(), content->layer().presentation()->opacity());
    ASSERT_EQ(titles.size(), 2u);
    for (auto& [text, opacity] : titles) EXPECT_NEAR(opacity, 0.5, 0.1) << text;
    f.clock->advance(0.2);
    EXPECT_EQ(f.title(), "Detail");
    ASSERT_NE(f.bar.backButton(), nullptr);
    EXPECT_EQ(f.bar.backButton()->currentTitle(), "Inbox") << "the previous item's title";
    EXPECT_LT(f.bar.backButton()->convert(f.bar.backButton()->bounds(), nullptr).maxX(), 150);

    f.tap(*f.bar.backButton());
    f.clock->advance(0.4);
    EXPECT_EQ(f.nav->topViewController(), f.inbox.get());
    EXPECT_EQ(f.title(), "Inbox");
    EXPECT_EQ(f.bar.backButton(), nullptr);

    // An empty back item leaves the arrow alone; a back title of its own replaces the title.
    for (auto [back, expected] :
         {std::pair<std::string, std::optional<std::string>>{"", std::nullopt}, {"Mail", "Mail"}}) {
        f.inbox->navigationItem().backBarButtonItem = BarFixture::item(back);
        f.nav->pushViewController(BarFixture::screen("More", gfx::Color::white()), false);
        ASSERT_NE(f.bar.backButton(), nullptr);
        EXPECT_EQ(f.bar.backButton()->currentTitle(), expected);
        f.nav->popViewController(false);
    }
}

TEST(KitNavigationBar, FollowsTheEdgeDragAndComesBackWhenItIsCancelled) {
    BarFixture f;
    f.nav->pushViewController(BarFixture::screen("Detail", gfx::Color::green()), false);
    auto drag = [&](double toX, bool release) {
        f.window->sendPointer({Kind::down, 0, {5, 400}, f.clock->uptime()});
        for (int i = 1; i <= 10; ++i) {
            f.clock->advance(0.05);
            f.window->sendPointer({Kind::move, 0, {5 + (toX - 5) * i / 10, 400}, f.clock->uptime()});
        }
        if (!release) return;
        f.clock->advance(0.2);
        f.window->sendPointer({Kind::move, 0, {toX, 400}, f.clock->uptime()});
        f.window->sendPointer({Kind::up, 0, {toX, 400}, f.clock->uptime()});
    };
    drag(100, false);
    // About a quarter of the way: the Inbox look has faded in by about as much.
    EXPECT_EQ(f.title(), "Inbox");
    double shown = f.bar.titleView()->superview()->layer().presentation()->opacity();
    EXPECT_NEAR(shown, 0.22, 0.1);
    f.window->sendPointer({Kind::up, 0, {100, 400}, f.clock->uptime()});
    f.clock->advance(1);
    EXPECT_EQ(f.title(), "Detail") << "cancelled: the bar shows the top screen again";
    ASSERT_NE(f.bar.backButton(), nullptr);
    EXPECT_DOUBLE_EQ(f.bar.titleView()->superview()->layer().presentation()->opacity(), 1);

    drag(300, true);
    f.clock->advance(1);
    EXPECT_EQ(f.title(), "Inbox");
    EXPECT_EQ(f.bar.backButton(), nullptr);
}

namespace {

// The app restyles its bars with appearance objects: a clear one, or a solid colour with a
// hairline colour of its own; either is the whole look, whatever the separate properties say.
TEST(KitNavigationBar, AnAppearanceObjectIsTheWholeLook) {
    BarFixture f;
    f.bar.barTintColor = gfx::Color::red();
    f.bar.isTranslucent = false;

    UINavigationBarAppearance clear;
    clear.configureWithTransparentBackground();
    clear.titleTextAttributes[NSAttributedStringKey::foregroundColor] = gfx::Color::white();
    f.bar.standardAppearance = f.bar.scrollEdgeAppearance = clear;
    f.bar.updateAppearance();
    for (double y : {5.0, 50.0, 90.5})
        EXPECT_EQ(f.pixel(300, y).rgba8(), gfx::Color::blue().rgba8()) << y << ": the content shows through";
    EXPECT_EQ(f.bar.shadowView().backgroundColor(), std::nullopt);
    auto* title = dynamic_cast<UILabel*>(f.bar.titleView());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->textColor(), gfx::Color::white());

    UINavigationBarAppearance solid;
    solid.configureWithOpaqueBackground();
    solid.backgroundColor = gfx::Color::green();
    solid.shadowColor = gfx::Color::black();
    f.bar.standardAppearance = solid;
    f.bar.updateAppearance();
    EXPECT_EQ(f.pixel(300, 20).rgba8(), gfx::Color::green().rgba8());
    // The hairline is thinner than a pixel here: its colour is what it is given.
    EXPECT_EQ(f.bar.shadowView().backgroundColor(), gfx::Color::black());

    // Without one the separate properties draw again.
    f.bar.standardAppearance.reset();
    f.bar.updateAppearance();
    EXPECT_EQ(f.pixel(300, 20).rgba8(), gfx::Color::red().rgba8());
}

}  // namespace
