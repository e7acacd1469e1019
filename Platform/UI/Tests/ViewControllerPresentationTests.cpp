#include <UI/Kit/Controllers/UINavigationController.h>
#include <UI/Kit/Controllers/UIViewController.h>

#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;
using namespace platform::ui;

namespace {

struct PresentedScreen {
    ManualClockScope clock;
    Window surface;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);
};

TEST(ViewControllerPresentation, ChildrenAnswerWhatTheirContainerPresents) {
    PresentedScreen s;
    auto list = std::make_shared<UIViewController>();
    auto nav = std::make_shared<UINavigationController>(list);
    auto other = std::make_shared<UIViewController>();
    setRootViewController(*s.window, nav);
    auto sheet = std::make_shared<UIViewController>();
    list->present(sheet, false);  // the navigation controller presents for its child
    EXPECT_EQ(nav->presentedViewController(), sheet);
    EXPECT_EQ(list->presentedViewController(), sheet);
    EXPECT_EQ(sheet->presentingViewController(), nav);
    EXPECT_EQ(sheet->presentedViewController(), nullptr);
    EXPECT_EQ(other->presentedViewController(), nullptr);
    list->dismiss(false);
    EXPECT_EQ(list->presentedViewController(), nullptr);
}

TEST(ViewControllerPresentation, APageSheetIsRoundedOverADimmedPushedBackPresenter) {
    PresentedScreen s;
    auto root = std::make_shared<UIViewController>();
    setRootViewController(*s.window, root);
    root->view()->setBackgroundColor(gfx::Color::white());
    auto sheet = std::make_shared<UIViewController>();
    sheet->view()->setBackgroundColor(gfx::Color::rgb(1, 0, 0));
    root->present(sheet, true);
    s.clock->advance(1);
    s.window->layoutAndDisplay();

    Rect frame = sheet->view()->frame();
    EXPECT_EQ(frame.minY(), 47 + 10);
    auto image = s.surface.render();
    double scale = s.surface.scale();
    auto at = [&](double x, double y) { return image.pixel(int(x * scale), int(y * scale)); };
    EXPECT_EQ(at(frame.midX(), frame.minY() + 2), gfx::Color::rgb(1, 0, 0));
    EXPECT_NE(at(frame.minX() + 0.5, frame.minY() + 0.5), gfx::Color::rgb(1, 0, 0)) << "a rounded corner";
    gfx::Color beside = at(frame.midX(), frame.minY() - 4);
    EXPECT_LT(beside.r, 0.8) << "the presenter is dimmed";
    auto presenter = root->view()->frame();
    EXPECT_LT(presenter.width(), 390) << "and pushed back";
    EXPECT_GE(presenter.minY(), 47 - 1);

    sheet->dismiss(true);
    s.clock->advance(1);
    EXPECT_EQ(root->view()->frame(), s.window->bounds());
    EXPECT_EQ(root->view()->layer().cornerRadius(), 0);
    EXPECT_EQ(s.window->subviews().size(), 1u) << "the dimming goes with the sheet";
}

// Records what a presentation controller hears.
class SizedPresentation : public UIPresentationController {
public:
    using UIPresentationController::UIPresentationController;
    void preferredContentSizeDidChange(UIViewController& container) override {
        heard.push_back(container.preferredContentSize());
    }
    std::vector<Size> heard;
};

class SizedTransitions : public UIViewControllerTransitioningDelegate {
public:
    std::shared_ptr<UIPresentationController> presentationController(
        const std::shared_ptr<UIViewController>& presented,
        const std::shared_ptr<UIViewController>& presenting) override {
        presentation = std::make_shared<SizedPresentation>(presented, presenting);
        return presentation;
    }
    std::shared_ptr<SizedPresentation> presentation;
};

class Container : public UIViewController {
public:
    void preferredContentSizeDidChange(UIViewController& child) override {
        heard.push_back(child.preferredContentSize());
    }
    std::vector<Size> heard;
};

TEST(ViewControllerPresentation, PreferredContentSizeReachesTheParentOrThePresentation) {
    PresentedScreen s;
    auto root = std::make_shared<Container>();
    setRootViewController(*s.window, root);
    auto child = std::make_shared<UIViewController>();
    root->addChild(child);
    child->setPreferredContentSize({390, 300});
    child->setPreferredContentSize({390, 300});
    EXPECT_EQ(root->heard, (std::vector<Size>{{390, 300}})) << "once per change";

    auto transitions = std::make_shared<SizedTransitions>();
    auto card = std::make_shared<UIViewController>();
    card->modalPresentationStyle = UIModalPresentationStyle::custom;
    card->transitioningDelegate = transitions;
    root->present(card, false);
    card->setPreferredContentSize({390, 420});
    ASSERT_TRUE(transitions->presentation);
    EXPECT_EQ(transitions->presentation->heard, (std::vector<Size>{{390, 420}}));
}

TEST(ViewControllerLifetime, TheRootControllerGoesWithItsWindow) {
    ManualClockScope clock;
    Window surface;
    auto window = std::make_shared<UIWindow>(surface);
    auto root = std::make_shared<UIViewController>();
    std::weak_ptr<UIViewController> weak = root;
    setRootViewController(*window, std::move(root));
    weak.lock()->present(std::make_shared<UIViewController>(), false);
    EXPECT_EQ(rootViewController(*window), weak.lock());
    window.reset();
    EXPECT_TRUE(weak.expired());
}

// An app keeps its window until the process ends; the root may still present something then.
TEST(ViewControllerLifetime, APresentationStillUpAtExitEndsCleanly) {
    EXPECT_EXIT(
        {
            static Window surface;
            static auto window = std::make_shared<UIWindow>(surface);
            auto root = std::make_shared<UIViewController>();
            setRootViewController(*window, root);
            root->present(std::make_shared<UIViewController>(), false);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
