#include "HostFixture.h"

#include <UI/Haptics.h>
#include <UI/ScrollCore.h>
#include <UI/TextInput.h>

namespace platform::ui {
namespace {

TEST(TextEditingCoreTest, EditsReplaceTheSelectionOnCharacterBoundaries) {
    TextEditingCore core("héllo");
    EXPECT_EQ(core.selection(), (TextRange{6, 0}));
    core.select({1, 1});  // inside "é": widened to the whole character
    EXPECT_EQ(core.selection(), (TextRange{1, 2}));
    EXPECT_TRUE(core.insert("a"));
    EXPECT_EQ(core.text(), "hallo");
    EXPECT_EQ(core.selection(), (TextRange{2, 0}));
    core.setText("añ👍");
    EXPECT_TRUE(core.deleteBackward());
    EXPECT_EQ(core.text(), "añ");
    core.select({0, 0});
    EXPECT_FALSE(core.deleteBackward()) << "nothing before the caret";
    EXPECT_TRUE(core.deleteForward());
    EXPECT_EQ(core.text(), "ñ");
    core.setText("one");
    EXPECT_TRUE(core.insert("\ntwo"));
    EXPECT_EQ(core.text(), "onetwo") << "a one-line input drops new lines";
    core.multiline = true;
    core.insert("\n");
    EXPECT_EQ(core.text(), "onetwo\n");
}

TEST(TextEditingCoreTest, ChangeHookAndLimitCanRefuseEdits) {
    TextEditingCore core("12");
    std::vector<std::string> changes;
    core.onChange = [&](const std::string& t) { changes.push_back(t); };
    core.shouldChange = [](TextRange, std::string_view s) {
        return s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    core.maximumLength = 4;
    core.select({0, 1});
    struct Step {
        std::string_view insert;
        bool accepted;
        const char* text;
    };
    for (auto step : {Step{"a", false, "12"}, Step{"9", true, "92"}, Step{"345", false, "92"},
                      Step{"34", true, "9342"}}) {
        EXPECT_EQ(core.insert(step.insert), step.accepted) << step.insert;
        EXPECT_EQ(core.text(), step.text);
    }
    EXPECT_EQ(core.selection(), (TextRange{3, 0}));
    EXPECT_EQ(changes, (std::vector<std::string>{"92", "9342"}));
}

class TextInputTest : public testing::HostFixture {
protected:
    TextInputSystem system{window};
    std::vector<KeyboardNotification> notes;
    void observe() {
        system.keyboard().addObserver([this](const KeyboardNotification& n) { notes.push_back(n); });
    }
};

TEST_F(TextInputTest, FocusBringsTheKeyboardAndTypingGoesToTheFirstResponder) {
    TextInput name(system), password(system, TextInput::Kind::secure), memo(system, TextInput::Kind::editor);
    int submitted = 0;
    name.onSubmit = [&] {
        ++submitted;
        password.becomeFirstResponder();
    };
    EXPECT_FALSE(system.typeText("lost")) << "nothing focused";
    name.becomeFirstResponder();
    EXPECT_TRUE(system.keyboard().isVisible());
    system.typeText("Ann");
    system.pressReturn();
    EXPECT_EQ(submitted, 1);
    EXPECT_TRUE(password.isFirstResponder());
    system.typeText("sésame");
    EXPECT_EQ(password.displayText(), "••••••");
    memo.becomeFirstResponder();
    system.typeText("a");
    system.pressReturn();
    system.typeText("b");
    EXPECT_EQ(name.editor.text(), "Ann");
    EXPECT_EQ(password.editor.text(), "sésame");
    EXPECT_EQ(memo.editor.text(), "a\nb");
    EXPECT_TRUE(system.keyboard().isVisible());
    memo.resignFirstResponder();
    EXPECT_FALSE(system.keyboard().isVisible());
    EXPECT_EQ(window.keyboardHeight(), 0);
}

TEST_F(TextInputTest, KeyboardNotificationsCarryFramesTimingAndOrder) {
    observe();
    system.keyboard().show();
    using Kind = KeyboardNotification::Kind;
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].kind, Kind::willChangeFrame);
    EXPECT_EQ(notes[1].kind, Kind::willShow);
    EXPECT_EQ(notes[1].beginFrame, (Rect{0, 844, 390, Keyboard::kDefaultHeight}));
    EXPECT_EQ(notes[1].endFrame, (Rect{0, 844 - Keyboard::kDefaultHeight, 390, Keyboard::kDefaultHeight}));
    EXPECT_EQ(notes[1].duration, Keyboard::kAnimationDuration);
    EXPECT_EQ(notes[1].curve, Keyboard::kAnimationCurve);
    EXPECT_EQ(window.keyboardHeight(), Keyboard::kDefaultHeight);
    clock->advance(Keyboard::kAnimationDuration);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[2].kind, Kind::didShow);
    EXPECT_EQ(notes[3].kind, Kind::didChangeFrame);
    // Hiding before the showing is done drops the stale "did" notifications.
    notes.clear();
    system.keyboard().setPreferredHeight(300);
    system.keyboard().hide();
    clock->advance(1);
    std::vector<Kind> kinds;
    for (auto& n : notes) kinds.push_back(n.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::willChangeFrame, Kind::willChangeFrame, Kind::willHide,
                                        Kind::didHide, Kind::didChangeFrame}));
}

// A chat screen keeps its composer on the keyboard and its list's last line above it.
TEST_F(TextInputTest, TrackingViewFollowsTheKeyboard) {
    ScrollCore list;
    list.boundsSize = window.size();
    list.contentSize = {390, 3000};
    list.safeAreaInsets = window.safeAreaInsets();
    double composerBottom = 844 - 34;
    system.keyboard().addObserver([&](const KeyboardNotification& n) {
        if (n.kind != KeyboardNotification::Kind::willChangeFrame) return;
        double overlap = std::max(0.0, 844 - n.endFrame.minY());
        bool atBottom = list.contentOffset().y >= list.maximumContentOffset().y - 1;
        list.keyboardOverlap = overlap;
        composerBottom = 844 - std::max(34.0, overlap);
        if (atBottom) list.setContentOffset(list.maximumContentOffset(), true);
    });
    list.setContentOffset(list.maximumContentOffset());
    TextInput composer(system);
    composer.becomeFirstResponder();
    clock->advance(1);
    EXPECT_EQ(composerBottom, 844 - Keyboard::kDefaultHeight);
    EXPECT_EQ(list.contentOffset().y, 3000 + Keyboard::kDefaultHeight - 844);
    composer.resignFirstResponder();
    clock->advance(1);
    EXPECT_EQ(composerBottom, 844 - 34);
    EXPECT_EQ(list.contentOffset().y, 3000 + 34 - 844);
}

TEST(HapticsTest, RecordsWhatWasPlayed) {
    auto& haptics = Haptics::shared();
    haptics.clear();
    haptics.impactOccurred(Haptics::Impact::light, 2);
    haptics.playSound("send");
    ASSERT_EQ(haptics.events().size(), 2u);
    EXPECT_EQ(haptics.events()[0].intensity, 1) << "intensity is clamped";
    EXPECT_EQ(haptics.events()[1].sound, "send");
    haptics.clear();
}

}  // namespace
}  // namespace platform::ui
