#include <UI/Kit/Controllers/UIAlertController.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using namespace platform::ui;

namespace {

struct AlertScreen {
    ManualClockScope clock;
    Window surface{Window::Configuration{{390, 844}, 1, {47, 0, 34, 0}}};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    AlertScreen() {
        setRootViewController(*window, root);
        root->view()->setBackgroundColor(gfx::Color::white());
        advance(0);
    }
    void advance(double seconds) {
        clock->advance(seconds);
        RunLoop::main()->runUntilIdle();
        window->layoutAndDisplay();
    }
    UIView* find(const std::string& id) { return findView(*window, id); }
    static UIView* findView(UIView& view, const std::string& id) {
        if (view.accessibilityIdentifier() == id) return &view;
        for (auto& sub : view.subviews())
            if (auto* found = findView(*sub, id)) return found;
        return nullptr;
    }
    void tap(const std::string& id) {
        auto* view = find(id);
        ASSERT_NE(view, nullptr) << id;
        Point p = view->convert(view->bounds(), window.get()).center();
        window->sendPointer({PointerEvent::Kind::down, 0, p, clock->uptime()});
        window->sendPointer({PointerEvent::Kind::up, 0, p, clock->uptime()});
        advance(0.5);
    }
};

}  // namespace

TEST(KitAlertController, RowsKeepTheirOrderAndATapDismissesBeforeItsHandlerRuns) {
    AlertScreen s;
    std::vector<std::string> ran;
    auto alert = std::make_shared<UIAlertController>("Allow access", "Please turn it on in Settings.");
    alert->addAction(std::make_shared<UIAlertAction>("Cancel", UIAlertAction::Style::defaultStyle));
    alert->addAction(
        std::make_shared<UIAlertAction>("Settings", UIAlertAction::Style::cancel, [&](UIAlertAction& a) {
            ran.push_back(a.title() + (s.root->presentedViewController() ? " while shown" : " after"));
        }));
    s.root->present(alert, true);
    s.advance(0.5);

    auto* first = s.find("alert.action.0");
    auto* second = s.find("alert.action.1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_LT(first->convert(first->bounds(), s.window.get()).minY(),
              second->convert(second->bounds(), s.window.get()).minY())
        << "rows in the order added";
    auto image = s.surface.render();
    Rect card = first->superview()->convert(first->superview()->bounds(), s.window.get());
    EXPECT_EQ(image.pixel(int(card.midX()), int(card.minY() + 3)), gfx::Color::white());
    EXPECT_LT(image.pixel(5, 400).r, 0.8) << "the screen behind is dimmed";

    s.tap("alert.action.1");
    EXPECT_EQ(ran, (std::vector<std::string>{"Settings after"}));
    EXPECT_EQ(s.root->presentedViewController(), nullptr);
    alert->choose(alert->actions()[1]);
    EXPECT_EQ(ran.size(), 1u) << "one choice per alert";
}
