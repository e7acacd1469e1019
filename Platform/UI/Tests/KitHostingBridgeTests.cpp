#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/Hosting.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/UIStackView.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIGestureRecognizer.h>
#include <UI/Kit/UIWindow.h>
#include <UI/TestDriver.h>
#include <UI/UI.h>

#include <Reactive/Published.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

// A screen that scrolls a column of rows; the third is an object-layer control, the whole column
// also takes taps of its own.
struct BridgedScreen {
    RepresentedObjectLayer::Fit fit;
    std::function<std::shared_ptr<UIView>()> make;
    std::function<void()> onColumnTap;
    AnyView body() const {
        return ScrollView(VStack(HorizontalAlignment::center, 0,
                                 {Color(gfx::Color::gray()) | frame(300, 300),
                                  Color(gfx::Color::gray()) | frame(300, 300),
                                  AnyView(ViewRepresentable(make, {}, fit)) | frame(300, 100) |
                                      accessibilityIdentifier("embedded"),
                                  Color(gfx::Color::gray()) | frame(300, 900)}) |
                          onTapGesture(onColumnTap)) |
               accessibilityIdentifier("scroll");
    }
};

class KitHostingBridgeTests : public ::testing::Test {
protected:
    ManualClockScope clock;
    Window window{Window::Configuration{{300, 600}, 1, {}}};
};

}  // namespace

TEST_F(KitHostingBridgeTests, TouchesReachARepresentedViewAndAScrollAroundItCancelsThem) {
    std::shared_ptr<UIControl> control;
    std::vector<std::string> events;
    int columnTaps = 0;
    ViewHost host(window,
                  BridgedScreen{{},
                                [&] {
                                    control = std::make_shared<UIControl>();
                                    control->addTarget(UIControlEvents::touchDown,
                                                       [&](UIControl&) { events.push_back("down"); });
                                    control->addTarget(UIControlEvents::touchUpInside,
                                                       [&](UIControl&) { events.push_back("up inside"); });
                                    control->addTarget(UIControlEvents::touchCancel,
                                                       [&](UIControl&) { events.push_back("cancel"); });
                                    return control;
                                },
                                [&] { ++columnTaps; }});
    TestDriver driver(host);
    driver.settle();
    gfx::Point onControl = driver.frame("embedded").center();
    ASSERT_EQ(onControl.y, 650) << "below the fold";
    driver.scroll(gfx::Point{150, 300}, {0, 400});
    driver.settle();
    onControl = driver.frame("embedded").center();
    ASSERT_EQ(onControl.y, 250);

    driver.tap(onControl);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up inside"}));
    EXPECT_EQ(columnTaps, 0) << "the object layer took the tap";
    driver.tap(gfx::Point{150, 50});
    EXPECT_EQ(columnTaps, 1) << "elsewhere the declarative tap still works";

    events.clear();
    driver.drag(onControl, onControl + gfx::Point{0, 150});
    driver.settle();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "cancel"}));
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_GT(driver.frame("embedded").center().y, 350) << "the scroll view took the drag";
}

TEST_F(KitHostingBridgeTests, AnObjectLayerRecognizerThatBeginsHoldsTheTouchAgainstTheScrollAround) {
    std::shared_ptr<UIPanGestureRecognizer> pan;
    int panned = 0;
    ViewHost host(window, BridgedScreen{{},
                                        [&] {
                                            auto v = std::make_shared<UIView>();
                                            pan = std::make_shared<UIPanGestureRecognizer>();
                                            pan->addTarget([&](UIGestureRecognizer& r) {
                                                panned += r.state() == UIGestureRecognizer::State::changed;
                                            });
                                            v->addGestureRecognizer(pan);
                                            return v;
                                        },
                                        {}});
    TestDriver driver(host);
    driver.settle();
    const gfx::Point start = driver.frame("embedded").center() - gfx::Point{0, 400};
    driver.scroll(gfx::Point{150, 300}, {0, 400});
    driver.drag(start, start - gfx::Point{0, 60});
    driver.settle();
    EXPECT_GT(panned, 0);
    EXPECT_EQ(driver.frame("embedded").center().y, 250) << "the scroll view did not move";
}

TEST_F(KitHostingBridgeTests, ARepresentedControllerAppearsWithTheDeclarativeViewAndGoesWithIt) {
    struct Card : UIViewController {
        std::vector<std::string>* log;
        explicit Card(std::vector<std::string>* l) : log(l) {}
        void viewWillAppear(bool) override { log->push_back("willAppear"); }
        void viewDidAppear(bool) override { log->push_back("didAppear"); }
        void viewWillDisappear(bool) override { log->push_back("willDisappear"); }
        void viewDidDisappear(bool) override { log->push_back("didDisappear"); }
    };
    struct Flag : ObservableObject {
        Published<bool> shown{this, true};
    };
    struct Shows {
        ObservedObject<Flag> flag;
        std::function<std::shared_ptr<UIViewController>()> make;
        AnyView body() const {
            return VStack(
                {when(flag->shown.value(), AnyView(ViewControllerRepresentable(make)) | frame(200, 100)),
                 Spacer()});
        }
    };
    std::vector<std::string> log;
    std::shared_ptr<Card> card;
    auto flag = std::make_shared<Flag>();
    ViewHost host(window, Shows{flag, [&] { return card = std::make_shared<Card>(&log); }});
    TestDriver driver(host);
    driver.settle();
    ASSERT_TRUE(card);
    EXPECT_EQ(log, (std::vector<std::string>{"willAppear", "didAppear"}));
    EXPECT_EQ(card->view()->bounds().size, (gfx::Size{200, 100}));
    flag->shown = false;
    driver.settle();
    EXPECT_EQ(log, (std::vector<std::string>{"willAppear", "didAppear", "willDisappear", "didDisappear"}));
}

TEST_F(KitHostingBridgeTests, AHostingViewThatChangesSizeLetsTheStackAroundItFollow) {
    struct Model : ObservableObject {
        Published<std::string> text{this, "Hi"};
    };
    struct Bubble {
        ObservedObject<Model> model;
        AnyView body() const { return Text(model->text.value()) | padding(8); }
    };
    auto model = std::make_shared<Model>();
    Window surface{Window::Configuration{{390, 844}, 1, {}}};
    auto uiWindow = std::make_shared<UIWindow>(surface);
    auto stack = std::make_shared<UIStackView>();
    stack->setAlignment(UIStackView::Alignment::center);
    stack->translatesAutoresizingMaskIntoConstraints = false;
    auto hosting = std::make_shared<UIHostingView>(Bubble{model});
    stack->addArrangedSubview(hosting);
    uiWindow->addSubview(stack);
    makeConstraints(*stack, [](ConstraintMaker& make) { make.top().left().equalToSuperview(); });
    uiWindow->layoutAndDisplay();
    const double narrow = hosting->frame().width();

    model->text = "A much longer greeting than before";
    RunLoop::main()->runUntilIdle();
    uiWindow->layoutAndDisplay();
    EXPECT_GT(hosting->intrinsicContentSize().width, narrow + 100);
    EXPECT_EQ(hosting->frame().width(), hosting->intrinsicContentSize().width)
        << "the stack measured it again";
}
