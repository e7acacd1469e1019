#include <Mirevan/Utilities/ActionKit/ACAction.h>
#include <Mirevan/Utilities/ActionKit/ClosureStorage.h>
#include <Mirevan/Utilities/ActionKit/ReuseIdentifier.h>

#include <Logger/Logger.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace mirevan::ActionKit {
namespace {

// A control that keeps its targets and sends events to them as the UI layer's controls do.
class FakeControl : public Control {
public:
    explicit FakeControl(std::string identifier = "") : identifier_(std::move(identifier)) {}

    // Like the platform's controls, a target added twice for the same events is kept once.
    void addTarget(ClosureStorage& storage, ControlEvents events) override {
        const std::pair<ClosureStorage*, ControlEvents> target{&storage, events};
        if (std::find(targets_.begin(), targets_.end(), target) == targets_.end()) targets_.push_back(target);
    }
    void removeTarget(ClosureStorage& storage, ControlEvents events) override {
        std::erase_if(targets_, [&](const auto& t) { return t.first == &storage && t.second == events; });
    }
    std::string accessibilityIdentifier() const override { return identifier_; }

    void send(ControlEvents event) {
        const auto targets = targets_;
        for (const auto& [storage, events] : targets) {
            if (events & event) storage->run(*this, events);
        }
    }

private:
    std::string identifier_;
    std::vector<std::pair<ClosureStorage*, ControlEvents>> targets_;
};

class TraceRecorder : public LogHandler {
public:
    void log(const LogMessage& message, LogLevelFlag level, std::optional<LogCategoryFlag> category,
             std::string_view, std::string_view, std::uint32_t) override {
        if (level == LogLevelFlag::trace && !category) lines.push_back(message());
    }
    std::vector<std::string> lines;
};

TEST(ActionKitTest, ASecondTapHandlerReplacesTheFirst) {
    auto button = std::make_shared<FakeControl>();
    std::vector<int> taps;
    addTapHandler(button, [&] { taps.push_back(1); });
    addTapHandler(button, [&] { taps.push_back(2); });
    button->send(ControlEvent::touchUpInside);
    EXPECT_EQ(taps, std::vector<int>{2});

    clearActionKit(*button);
    button->send(ControlEvent::touchUpInside);
    EXPECT_EQ(taps, std::vector<int>{2});
}

TEST(ActionKitTest, ControlCallbacksReceiveTheSenderAlsoForCombinedMasks) {
    auto toggle = std::make_shared<FakeControl>();
    std::vector<Control*> senders;
    addControlEvent(toggle, ControlEvent::valueChanged, [&](Control& sender) { senders.push_back(&sender); });
    toggle->send(ControlEvent::valueChanged);
    toggle->send(ControlEvent::valueChanged);
    EXPECT_EQ(senders, (std::vector<Control*>{toggle.get(), toggle.get()}));

    int combined = 0;
    addControlEvent(toggle, ControlEvent::touchDown | ControlEvent::touchCancel, [&](Control&) { ++combined; });
    toggle->send(ControlEvent::touchDown);
    toggle->send(ControlEvent::touchCancel);
    EXPECT_EQ(combined, 2);

    removeControlEvent(toggle, ControlEvent::valueChanged);
    toggle->send(ControlEvent::valueChanged);
    EXPECT_EQ(senders.size(), 2u);
    clearActionKit(*toggle);
}

TEST(ActionKitTest, TapsOfIdentifiedControlsAreTracedBeforeTheCallback) {
    auto recorder = std::make_shared<TraceRecorder>();
    Logger::shared().setLogHandlers({recorder});
    auto identified = std::make_shared<FakeControl>("sendButton");
    auto anonymous = std::make_shared<FakeControl>();
    std::size_t linesWhenTapped = 0;
    addTapHandler(identified, [&] { linesWhenTapped = recorder->lines.size(); });
    addTapHandler(anonymous, [] {});

    identified->send(ControlEvent::touchUpInside);
    anonymous->send(ControlEvent::touchUpInside);
    EXPECT_EQ(recorder->lines, std::vector<std::string>{"sendButton didTap"});
    EXPECT_EQ(linesWhenTapped, 1u);
    Logger::shared().setLogHandlers({});
    clearActionKit(*identified);
    clearActionKit(*anonymous);
}

TEST(ActionKitTest, EveryEleventhRegistrationPrunesReleasedControls) {
    ClosureStorage storage;
    auto kept = std::make_shared<FakeControl>();
    for (int i = 0; i < 10; ++i) {
        auto released = std::make_shared<FakeControl>();
        storage.add(i == 0 ? kept : released, ControlEvent::touchUpInside, NoParameters{});
    }
    EXPECT_EQ(storage.closureReleaseCounter(), 10);
    EXPECT_EQ(storage.entryCount(), 10u);

    storage.add(kept, ControlEvent::valueChanged, NoParameters{});
    EXPECT_EQ(storage.closureReleaseCounter(), 0);
    EXPECT_EQ(storage.entryCount(), 2u);
}

TEST(ActionKitTest, AControlNeverRunsAGestureCallbackStoredUnderItsKey) {
    ClosureStorage storage;
    auto button = std::make_shared<FakeControl>();
    int runs = 0;
    storage.add(button, ControlEvent::touchUpInside, WithGestureParameter{[&](GestureRecognizer&) { ++runs; }});
    button->send(ControlEvent::touchUpInside);
    EXPECT_EQ(runs, 0);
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
