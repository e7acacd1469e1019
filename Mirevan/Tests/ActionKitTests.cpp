#include <Mirevan/Utilities/ActionKit/ACAction.h>
#include <Mirevan/Utilities/ActionKit/ClosureStorage.h>
#include <Mirevan/Utilities/ActionKit/ReuseIdentifier.h>

#include <Logger/Logger.h>
#include <LoggerTesting/RecordingLogHandler.h>
#include <Runtime/ManualClock.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

namespace mirevan::ActionKit {
namespace {

namespace gfx = platform::gfx;
using platform::ui::UIButton;
using platform::ui::UIControlEvents;

std::shared_ptr<UIControl> makeControl(std::string identifier = "") {
    auto control = std::make_shared<UIControl>();
    control->setAccessibilityIdentifier(std::move(identifier));
    return control;
}

TEST(ActionKitTest, ASecondTapHandlerReplacesTheFirst) {
    auto button = makeControl();
    std::vector<int> taps;
    addTapHandler(button, [&] { taps.push_back(1); });
    addTapHandler(button, [&] { taps.push_back(2); });
    button->sendActions(UIControlEvents::touchUpInside);
    EXPECT_EQ(taps, std::vector<int>{2});

    clearActionKit(*button);
    button->sendActions(UIControlEvents::touchUpInside);
    EXPECT_EQ(taps, std::vector<int>{2});
}

TEST(ActionKitTest, ControlCallbacksReceiveTheSenderAlsoForCombinedMasks) {
    auto toggle = makeControl();
    std::vector<UIControl*> senders;
    addControlEvent(toggle, ControlEvent::valueChanged,
                    [&](UIControl& sender) { senders.push_back(&sender); });
    toggle->sendActions(UIControlEvents::valueChanged);
    toggle->sendActions(UIControlEvents::valueChanged);
    EXPECT_EQ(senders, (std::vector<UIControl*>{toggle.get(), toggle.get()}));

    int combined = 0;
    addControlEvent(toggle, ControlEvent::touchDown | ControlEvent::touchCancel,
                    [&](UIControl&) { ++combined; });
    toggle->sendActions(UIControlEvents::touchDown);
    toggle->sendActions(UIControlEvents::touchCancel);
    EXPECT_EQ(combined, 2);

    removeControlEvent(*toggle, ControlEvent::valueChanged);
    toggle->sendActions(UIControlEvents::valueChanged);
    EXPECT_EQ(senders.size(), 2u);
    clearActionKit(*toggle);
}

TEST(ActionKitTest, TapsOfIdentifiedControlsAreTracedBeforeTheCallback) {
    mirevan::testing::ScopedLogRecording recording;
    const auto traces = [&] {
        return recording->lines([](const mirevan::testing::LoggedEntry& e) {
            return e.level == LogLevelFlag::trace && !e.category;
        });
    };
    auto identified = makeControl("sendButton");
    auto anonymous = makeControl();
    std::size_t linesWhenTapped = 0;
    addTapHandler(identified, [&] { linesWhenTapped = traces().size(); });
    addTapHandler(anonymous, [] {});

    identified->sendActions(UIControlEvents::touchUpInside);
    anonymous->sendActions(UIControlEvents::touchUpInside);
    EXPECT_EQ(traces(), std::vector<std::string>{"sendButton didTap"});
    EXPECT_EQ(linesWhenTapped, 1u);
    clearActionKit(*identified);
    clearActionKit(*anonymous);
}

TEST(ActionKitTest, EveryEleventhRegistrationPrunesReleasedControls) {
    ClosureStorage storage;
    auto kept = makeControl();
    for (int i = 0; i < 10; ++i) {
        auto released = makeControl();
        storage.add(i == 0 ? kept : released, ControlEvent::touchUpInside, NoParameters{});
    }
    EXPECT_EQ(storage.closureReleaseCounter(), 10);
    EXPECT_EQ(storage.entryCount(), 10u);

    storage.add(kept, ControlEvent::valueChanged, NoParameters{});
    EXPECT_EQ(storage.closureReleaseCounter(), 0);
    EXPECT_EQ(storage.entryCount(), 2u);
}

TEST(ActionKitTest, AControlMadeAtAReleasedOnesAddressGetsNothingOfIts) {
    // Controls made in one place, each destroyed at its release, so the next one has the same address
    // while the storage still holds the released one's entry.
    alignas(UIControl) std::byte place[sizeof(UIControl)];
    const auto makeInPlace = [&] {
        return std::shared_ptr<UIControl>(::new (static_cast<void*>(place)) UIControl(),
                                          [](UIControl* control) { control->~UIControl(); });
    };
    ClosureStorage storage;
    int releasedRuns = 0;
    int runs = 0;
    {
        const auto released = makeInPlace();
        storage.add(released, ControlEvent::touchUpInside, NoParameters{[&] { ++releasedRuns; }});
    }
    const auto control = makeInPlace();
    ASSERT_EQ(static_cast<void*>(control.get()), static_cast<void*>(place));
    storage.run(*control, ControlEvent::touchUpInside);
    EXPECT_EQ(releasedRuns, 0) << "the released control's callback ran for the new one";

    storage.add(control, ControlEvent::touchUpInside, NoParameters{[&] { ++runs; }});
    control->sendActions(UIControlEvents::touchUpInside);
    EXPECT_EQ(runs, 1) << "the new control has a target of its own";
    EXPECT_EQ(releasedRuns, 0);
}

TEST(ActionKitTest, AControlNeverRunsAGestureCallbackStoredUnderItsKey) {
    ClosureStorage storage;
    auto button = makeControl();
    int runs = 0;
    storage.add(button, ControlEvent::touchUpInside,
                WithGestureParameter{[&](UIGestureRecognizer&) { ++runs; }});
    button->sendActions(UIControlEvents::touchUpInside);
    EXPECT_EQ(runs, 0);
}

TEST(ActionKitTest, ControlsOutlivingTheirStorageRunNothing) {
    auto button = makeControl();
    int runs = 0;
    {
        ClosureStorage storage;
        storage.add(button, ControlEvent::touchUpInside, NoParameters{[&] { ++runs; }});
    }
    button->sendActions(UIControlEvents::touchUpInside);
    EXPECT_EQ(runs, 0);
}

class WindowTapTest : public ::testing::Test {
protected:
    void tap(gfx::Point at) {
        window->sendPointer({platform::ui::PointerEvent::Kind::down, 0, at, clock->uptime()});
        window->sendPointer({platform::ui::PointerEvent::Kind::up, 0, at, clock->uptime()});
    }
    platform::ManualClockScope clock;
    platform::ui::Window surface;
    std::shared_ptr<platform::ui::UIWindow> window = std::make_shared<platform::ui::UIWindow>(surface);
};

TEST_F(WindowTapTest, TappingARealButtonRunsItsCallbacksInOrder) {
    auto button = std::make_shared<UIButton>(gfx::Rect{20, 100, 120, 44});
    window->addSubview(button);
    std::vector<std::string> events;
    std::shared_ptr<UIButton> chained = addTapHandler(button, [&] { events.push_back("tap"); });
    addControlEvent(chained, ControlEvent::touchDown, [&](UIControl& sender) {
        events.push_back(&sender == button.get() ? "down" : "down from another control");
    });

    tap({40, 120});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "tap"}));
    tap({300, 600});  // beside the button
    EXPECT_EQ(events.size(), 2u);
    clearActionKit(*button);
}

TEST_F(WindowTapTest, AGestureClosureRunsWhenItsRecognizerFires) {
    auto view = std::make_shared<platform::ui::UIView>(gfx::Rect{0, 0, 200, 200});
    window->addSubview(view);
    auto recognizer = std::make_shared<platform::ui::UITapGestureRecognizer>();
    std::vector<UIGestureRecognizer*> fired;
    addGestureClosure(view, recognizer, [&](UIGestureRecognizer& sender) { fired.push_back(&sender); });

    tap({50, 50});
    EXPECT_EQ(fired, std::vector<UIGestureRecognizer*>{recognizer.get()});
}

TEST(ACActionTest, ActionsAreEqualByTheirUuid) {
    const ACAction first;
    const ACAction second;
    EXPECT_NE(first, second);
    EXPECT_EQ(first, ACAction(first));
    sendAction();
    EXPECT_EQ(ACAction::shared(), ACAction::shared());
}

TEST(ReuseIdentifierTest, IsTheLastPieceOfTheClassName) {
    EXPECT_EQ(reuseIdentifier("Mirevan.Chat.ReactionCell"), "ReactionCell");
    EXPECT_EQ(reuseIdentifier("SavedItemCell"), "SavedItemCell");
    EXPECT_EQ(reuseIdentifier("Module.Cell."), "Cell");
}

}  // namespace
}  // namespace mirevan::ActionKit
