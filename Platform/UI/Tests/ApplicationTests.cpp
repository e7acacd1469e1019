#include "ApplicationFixture.h"

#include <UI/Kit/UIWindow.h>

using namespace platform;
using namespace platform::ui;
using namespace platform::ui::testing;

namespace {

class ApplicationTest : public ApplicationFixture {
protected:
    UIApplication& app = UIApplication::shared();
};

TEST_F(ApplicationTest, BackgroundTasksExpireOnlyAfterTheirAllowanceInTheBackground) {
    launch();
    std::vector<std::string> expired;
    UIBackgroundTaskIdentifier upload = 0;
    upload = app.beginBackgroundTask("upload", [&] {
        expired.push_back("upload");
        app.endBackgroundTask(upload);
    });
    auto ended = app.beginBackgroundTask("ended", [&] { expired.push_back("ended"); });
    app.beginBackgroundTask("careless", [&] { expired.push_back("careless"); });
    EXPECT_NE(upload, UIBackgroundTaskInvalid);

    // In front, time does not count.
    clock->advance(100);
    EXPECT_TRUE(expired.empty());
    EXPECT_EQ(app.backgroundTimeRemaining(), UIApplication::kBackgroundTaskAllowance);

    app.enterBackground();
    clock->advance(10);
    EXPECT_DOUBLE_EQ(app.backgroundTimeRemaining(), 20);
    app.endBackgroundTask(ended);
    app.endBackgroundTask(ended);
    // Begun in the background: the whole allowance from its start.
    auto late = app.beginBackgroundTask("late", [&] { expired.push_back("late"); });
    clock->advance(19.9);
    EXPECT_TRUE(expired.empty());
    clock->advance(0.1);
    EXPECT_EQ(expired, (std::vector<std::string>{"upload", "careless"}));
    EXPECT_EQ(app.backgroundTaskCount(), 1u) << "a task its handler did not end is ended with it";

    // Back in front before the late one's time is up: it stops counting.
    app.becomeActive();
    clock->advance(60);
    EXPECT_EQ(expired.size(), 2u);
    app.endBackgroundTask(late);
    EXPECT_EQ(app.backgroundTaskCount(), 0u);
}

// The alert-level window of the app: touches on its empty area go through to the windows below.
class TouchTransparentWindow : public UIWindow {
public:
    using UIWindow::UIWindow;
    bool shouldPassGestures = true;
    UIView* hitTest(gfx::Point p, const UIEvent* event) override {
        UIView* hit = UIWindow::hitTest(p, event);
        return hit == this && shouldPassGestures ? nullptr : hit;
    }
};

class TouchCounter : public UIView {
public:
    using UIView::UIView;
    int touches = 0;
    void touchesBegan(const TouchSet&, const UIEvent&) override { ++touches; }
};

TEST_F(ApplicationTest, TouchesPassThroughTheEmptyAreasOfAWindowAbove) {
    auto& loop = launch();
    auto& surface = loop.scene().surface();
    // The alert window is made first; its level still puts it above the root window.
    auto alert = std::make_shared<TouchTransparentWindow>(surface);
    alert->setWindowLevel(UIWindowLevelAlert);
    auto toast = std::make_shared<TouchCounter>(gfx::Rect{20, 60, 350, 80});
    alert->addSubview(toast);
    auto root = std::make_shared<UIWindow>(surface);
    auto content = std::make_shared<TouchCounter>(gfx::Rect{0, 0, 390, 844});
    root->addSubview(content);
    root->makeKeyAndVisible();
    EXPECT_EQ((UIWindow::windowsFrontToBack(surface)), (std::vector<UIWindow*>{alert.get(), root.get()}));

    auto tap = [&](gfx::Point p) {
        mouse(SDL_MOUSEBUTTONDOWN, p);
        mouse(SDL_MOUSEBUTTONUP, p);
        frame();
    };
    tap({100, 400});
    EXPECT_EQ(content->touches, 1) << "the empty area lets the touch through";
    tap({100, 100});
    EXPECT_EQ(toast->touches, 1) << "a view in the alert window keeps its touch";
    EXPECT_EQ(content->touches, 1);

    alert->shouldPassGestures = false;
    tap({100, 400});
    EXPECT_EQ(content->touches, 1) << "a window that keeps its touches keeps every one";
    alert->setHidden(true);
    tap({100, 100});
    EXPECT_EQ(content->touches, 2) << "a hidden window takes nothing";
}

TEST_F(ApplicationTest, KeyWindowChangesAreNotified) {
    auto& surface = launch().scene().surface();
    std::vector<std::pair<std::string, const void*>> heard;
    auto become = NotificationCenter::defaultCenter().addObserver(
        UIWindowDidBecomeKeyNotification, nullptr,
        [&](const Notification& n) { heard.emplace_back(n.name, n.object); });
    auto resign = NotificationCenter::defaultCenter().addObserver(
        UIWindowDidResignKeyNotification, nullptr,
        [&](const Notification& n) { heard.emplace_back(n.name, n.object); });
    auto root = std::make_shared<UIWindow>(surface);
    auto alert = std::make_shared<UIWindow>(surface);
    root->makeKeyAndVisible();
    root->makeKeyAndVisible();
    alert->makeKeyWindow();
    EXPECT_EQ(app.keyWindow(), alert.get());
    const std::vector<std::pair<std::string, const void*>> expected{
        {UIWindowDidBecomeKeyNotification, root.get()},
        {UIWindowDidResignKeyNotification, root.get()},
        {UIWindowDidBecomeKeyNotification, alert.get()}};
    EXPECT_EQ(heard, expected);
}

TEST_F(ApplicationTest, OffscreenEachNewSettledScreenIsWrittenOnce) {
    auto& loop = launch();
    ASSERT_EQ(loop.screensFolder(), screens);
    auto window = std::make_shared<UIWindow>(loop.scene().surface());
    window->setBackgroundColor(gfx::Color::white());
    auto card = std::make_shared<UIView>(gfx::Rect{95, 211, 200, 100});
    card->setBackgroundColor(gfx::Color::rgb(0.2, 0.4, 0.8));
    window->addSubview(card);
    window->makeKeyAndVisible();

    clock->advance(0.3);
    EXPECT_EQ(loop.screensWritten(), 0u) << "not settled yet";
    clock->advance(0.3);
    ASSERT_EQ(loop.screensWritten(), 1u);
    clock->advance(2);
    EXPECT_EQ(loop.screensWritten(), 1u) << "the same screen is not written again";

    auto written = gfx::Image::load(screens / "screen-0001.png");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->pixelWidth(), 390);
    EXPECT_EQ(written->pixel(195, 261), gfx::Color::rgb(0.2, 0.4, 0.8));
    EXPECT_EQ(written->pixel(20, 20), gfx::Color::white());

    // A change that settles is a new screen; a blink that comes back to the written one is not.
    card->setBackgroundColor(gfx::Color::rgb(1, 0, 0));
    clock->advance(0.1);
    card->setBackgroundColor(gfx::Color::rgb(0.2, 0.4, 0.8));
    clock->advance(1);
    EXPECT_EQ(loop.screensWritten(), 1u);
    card->setHidden(true);
    clock->advance(1);
    ASSERT_EQ(loop.screensWritten(), 2u);
    auto second = gfx::Image::load(screens / "screen-0002.png");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pixel(195, 261), gfx::Color::white());
}

}  // namespace
