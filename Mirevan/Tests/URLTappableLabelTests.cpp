#include <Mirevan/Utilities/DesignSystem/URLTappableLabel.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/UIGestureRecognizer.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mirevan;
using DesignSystem::Components::URLTappableLabel;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

using LinkPointerKind = platform::ui::PointerEvent::Kind;

// The view behind the label: it hears the touches the label passes on.
class LinkLabelBackdrop final : public ui::UIView {
public:
    using UIView::UIView;
    std::vector<std::string>* log = nullptr;
    void touchesBegan(const ui::TouchSet&, const ui::UIEvent&) override { log->push_back("backdrop:began"); }
    void touchesEnded(const ui::TouchSet&, const ui::UIEvent&) override { log->push_back("backdrop:ended"); }
    void touchesCancelled(const ui::TouchSet&, const ui::UIEvent&) override {
        log->push_back("backdrop:cancelled");
    }
};

const std::string kLinkKey = "mirevan.link";
const platform::URL kTerms = *platform::URL::parse("https://mirevan.test/terms");

// A consent line in a sign-up form: "Read the terms or skip", "terms" a link and "skip" a run whose
// value is plain text.
class URLTappableLabelTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 200}, 1, {}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<LinkLabelBackdrop> backdrop =
        std::make_shared<LinkLabelBackdrop>(gfx::Rect{0, 0, 390, 200});
    std::shared_ptr<URLTappableLabel> label = std::make_shared<URLTappableLabel>(gfx::Rect{20, 50, 350, 40});
    std::vector<std::string> log;

    void SetUp() override {
        backdrop->log = &log;
        window->addSubview(backdrop);
        backdrop->addSubview(label);
        ui::NSAttributedString text("Read the terms or skip");
        text.addAttribute(kLinkKey, kTerms, {9, 5});
        text.addAttribute(kLinkKey, std::string("https://mirevan.test/skip"), {18, 4});
        label->setAttributedText(text);
        label->isUserInteractionEnabled = true;
        label->urlTapAction = [this](const platform::URL& url) {
            log.push_back("link:" + url.absoluteString());
        };
        advance();
    }
    void advance() {
        platform::RunLoop::main()->runUntilIdle();
        window->layoutAndDisplay();
    }
    // The middle of a character, in the window.
    gfx::Point character(std::size_t index) {
        const auto& inner = label->innerLabel();
        const auto box = inner->textLayout()->characterRect(index);
        const auto origin = inner->textOrigin();
        return inner->convert(gfx::Point{origin.x + box.midX(), origin.y + box.midY()}, window.get());
    }
    void press(gfx::Point at) { window->sendPointer({LinkPointerKind::down, 0, at, clock->uptime()}); }
    void lift(gfx::Point at) {
        window->sendPointer({LinkPointerKind::up, 0, at, clock->uptime()});
        advance();
    }
};

}  // namespace

TEST_F(URLTappableLabelTests, ATapThatStartsAndEndsOnALinkOpensItAndKeepsItsTouches) {
    label->linkAttributeName = kLinkKey;
    press(character(10));
    lift(character(12));
    EXPECT_EQ(log, (std::vector<std::string>{"link:https://mirevan.test/terms"}));

    // Off the link before lifting: nothing opens, and the end is not passed on either.
    log.clear();
    press(character(10));
    lift(character(1));
    EXPECT_TRUE(log.empty()) << log.size();
}

TEST_F(URLTappableLabelTests, TouchesOffLinksGoOnToTheViewBehind) {
    label->linkAttributeName = kLinkKey;
    struct Case {
        const char* name;
        std::function<gfx::Point()> where;
    };
    const Case cases[] = {
        {"plain text", [&] { return character(1); }},
        {"a run whose value is not a URL", [&] { return character(19); }},
        {"beside the end of the line",
         [&] {
             const auto end = character(21);
             return gfx::Point{end.x + 30, end.y};
         }},
    };
    for (const auto& c : cases) {
        log.clear();
        press(c.where());
        lift(c.where());
        EXPECT_EQ(log, (std::vector<std::string>{"backdrop:began", "backdrop:ended"})) << c.name;
    }

    // Without an attribute name there are no links at all.
    label->linkAttributeName.reset();
    log.clear();
    press(character(10));
    lift(character(10));
    EXPECT_EQ(log, (std::vector<std::string>{"backdrop:began", "backdrop:ended"}));
}

TEST_F(URLTappableLabelTests, ATapRecognizerOnTheLabelGivesWayOverALinkButAPanDoesNot) {
    label->linkAttributeName = kLinkKey;
    int taps = 0;
    label->addGestureRecognizer(
        std::make_shared<ui::UITapGestureRecognizer>([&](ui::UIGestureRecognizer&) { ++taps; }));

    press(character(10));
    lift(character(10));
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"link:https://mirevan.test/terms"}));

    press(character(1));
    lift(character(1));
    EXPECT_EQ(taps, 1) << "off the link the recognizer takes the tap";

    ui::UIPanGestureRecognizer pan;
    EXPECT_TRUE(label->gestureRecognizerShouldBegin(pan));
}
