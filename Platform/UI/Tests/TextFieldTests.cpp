#include "HostFixture.h"

using namespace platform::ui;
using namespace platform::ui::testing;

namespace {

enum class Field { name, password };

// What a form's body saw last, and hooks into its state for the test.
struct FieldProbe {
    std::optional<Field> focus;
    std::string name;
    std::optional<Binding<std::optional<Field>>> setFocus;
    std::optional<Binding<std::string>> setName;
    int submitted = 0;
};

struct SignIn {
    std::shared_ptr<FieldProbe> probe;
    std::function<bool(TextRange, std::string_view)> hook;
    std::size_t maximumLength = 0;
    State<std::string> name{""};
    State<std::string> password{""};
    FocusState<std::optional<Field>> focus{std::nullopt};

    AnyView body() const {
        probe->focus = focus.get();
        probe->name = name.get();
        probe->setFocus = focus.binding();
        probe->setName = name.binding();
        return VStack({
                   TextField("Name", name.binding()).shouldChange(hook).maximumLength(maximumLength) |
                       focused(focus.binding(), Field::name) |
                       onSubmit([focus = focus] { focus.set(Field::password); }) |
                       accessibilityIdentifier("name"),
                   SecureField("Password", password.binding()) | focused(focus.binding(), Field::password) |
                       accessibilityIdentifier("password"),
               }) |
               onSubmit([probe = probe] { ++probe->submitted; });
    }
};

class TextFieldTest : public HostFixture {
protected:
    void hostForm(std::function<bool(TextRange, std::string_view)> hook = {}, std::size_t maximumLength = 0) {
        probe = std::make_shared<FieldProbe>();
        host(SignIn{probe, std::move(hook), maximumLength});
        settle();
    }
    Keyboard& keyboard() { return viewHost().textInput().keyboard(); }
    std::shared_ptr<FieldProbe> probe;
};

TEST_F(TextFieldTest, TypingGoesThroughTheChangeHook) {
    auto noDigits = [](TextRange, std::string_view s) {
        return s.find_first_of("0123456789") == std::string_view::npos;
    };
    struct Case {
        std::function<bool(TextRange, std::string_view)> hook;
        std::size_t maximumLength;
        std::vector<std::string> typed;
        std::string expected;
    } cases[] = {
        {{}, 0, {"An", "n"}, "Ann"},
        {noDigits, 0, {"a", "1", "b", "2c"}, "ab"},
        {{}, 3, {"ab", "cd", "c"}, "abc"},  // an edit that would pass the limit is refused whole
        {{}, 0, {"Zoë"}, "Zoë"},
    };
    for (const auto& c : cases) {
        hostForm(c.hook, c.maximumLength);
        driver().focus("name");
        for (const auto& t : c.typed) driver().typeText(t);
        EXPECT_EQ(probe->name, c.expected);
        EXPECT_TRUE(driver().findText(c.expected)) << "the field shows what the binding holds";
    }
    // Deleting takes whole characters, and refuses nothing is left to delete.
    EXPECT_TRUE(driver().deleteBackward());
    EXPECT_EQ(probe->name, "Zo");
    EXPECT_FALSE(driver().deleteBackward(3));
    EXPECT_EQ(probe->name, "");
    EXPECT_TRUE(driver().findText("Name")) << "an empty field shows its placeholder";
}

TEST_F(TextFieldTest, FocusFollowsTheStateTapsAndSubmit) {
    hostForm();
    EXPECT_FALSE(keyboard().isVisible());

    driver().focus("name");
    EXPECT_EQ(probe->focus, Field::name);
    EXPECT_TRUE(keyboard().isVisible());
    driver().typeText("Ann");

    // The name field's submit moves focus on; the form's own submit action runs as well.
    driver().submit();
    EXPECT_EQ(probe->focus, Field::password);
    EXPECT_EQ(probe->submitted, 1);
    ASSERT_NE(driver().focusedInput(), nullptr);
    EXPECT_EQ(driver().focusedInput()->kind(), TextInput::Kind::secure);
    EXPECT_TRUE(keyboard().isVisible());
    driver().typeText("pw1");
    EXPECT_TRUE(driver().findText("\u2022\u2022\u2022")) << "a secure field shows bullets";
    EXPECT_FALSE(driver().findText("pw1"));

    // Setting the state moves the focus; clearing it ends editing.
    probe->setFocus->set(Field::name);
    settle();
    EXPECT_EQ(driver().focusedInput()->editor.text(), "Ann");
    probe->setFocus->set(std::nullopt);
    settle();
    EXPECT_EQ(driver().focusedInput(), nullptr);
    EXPECT_FALSE(keyboard().isVisible());

    // The last field's return submits and ends editing.
    driver().focus("password");
    driver().submit();
    EXPECT_EQ(probe->submitted, 2);
    EXPECT_EQ(probe->focus, std::nullopt);
    EXPECT_EQ(driver().focusedInput(), nullptr);
}

// A field that can leave the screen, with its focus state.
struct RemovableFocusedField {
    std::shared_ptr<std::optional<Binding<bool>>> show;
    std::shared_ptr<bool> focusedNow;
    State<bool> shown{true};
    State<std::string> text{""};
    FocusState<bool> focus{false};
    AnyView body() const {
        *show = shown.binding();
        *focusedNow = focus.get();
        return VStack({when(shown.get(), TextField("Note", text.binding()) | focused(focus.binding()) |
                                             accessibilityIdentifier("note"))});
    }
};

TEST_F(TextFieldTest, RemovingTheFocusedFieldEndsEditing) {
    auto show = std::make_shared<std::optional<Binding<bool>>>();
    auto focusedNow = std::make_shared<bool>(false);
    host(RemovableFocusedField{show, focusedNow});
    driver().focus("note");
    EXPECT_TRUE(*focusedNow);
    (*show)->set(false);
    settle();
    EXPECT_EQ(driver().focusedInput(), nullptr);
    EXPECT_FALSE(keyboard().isVisible());
    EXPECT_FALSE(*focusedNow);
    EXPECT_FALSE(driver().typeText("lost")) << "typing goes nowhere";
}

TEST_F(TextFieldTest, BindingChangedElsewhereReplacesTheText) {
    hostForm();
    driver().focus("name");
    driver().typeText("Ann");
    probe->setName->set("Bo");
    settle();
    EXPECT_TRUE(driver().findText("Bo"));
    driver().typeText("b");
    EXPECT_EQ(probe->name, "Bob");
}

TEST_F(TextFieldTest, EditorTakesReturnAsANewLine) {
    std::string text = "Dear diary";
    int submitted = 0;
    host(TextEditor(Binding<std::string>([&] { return text; }, [&](std::string v) { text = std::move(v); })) |
         onSubmit([&] { ++submitted; }) | accessibilityIdentifier("diary"));
    EXPECT_EQ(frameOf("diary").height(), 763) << "an editor takes the space offered";
    driver().focus("diary");
    driver().submit();
    driver().typeText("today");
    EXPECT_EQ(text, "Dear diary\ntoday");
    EXPECT_EQ(submitted, 0);
    EXPECT_TRUE(keyboard().isVisible());
}

// The composer at the bottom of the screen rides up with the keyboard, along its animation.
TEST_F(TextFieldTest, LayoutMakesRoomForTheKeyboard) {
    std::string text;
    host(VStack({Spacer(), TextField("Message", Binding<std::string>([&] { return text; },
                                                                     [&](std::string v) { text = v; })) |
                               accessibilityIdentifier("composer")}));
    settle();
    double resting = frameOf("composer").maxY();
    EXPECT_EQ(resting, 844 - 34);

    std::vector<KeyboardNotification::Kind> seen;
    keyboard().addObserver([&](const KeyboardNotification& n) { seen.push_back(n.kind); });
    driver().focus("composer");
    EXPECT_EQ(frameOf("composer").maxY(), resting) << "the move starts where the composer was";
    driver().advance(Keyboard::kAnimationDuration / 2);
    double halfway = frameOf("composer").maxY();
    EXPECT_LT(halfway, resting);
    EXPECT_GT(halfway, 844 - Keyboard::kDefaultHeight);
    driver().advance(Keyboard::kAnimationDuration);
    EXPECT_EQ(frameOf("composer").maxY(), 844 - Keyboard::kDefaultHeight);
    EXPECT_EQ(seen.front(), KeyboardNotification::Kind::willChangeFrame);

    driver().submit();
    driver().advance(Keyboard::kAnimationDuration * 2);
    EXPECT_EQ(frameOf("composer").maxY(), resting);
}

// A field below what the keyboard leaves visible scrolls into view when it is focused.
TEST_F(TextFieldTest, FocusedFieldInAScrollViewScrollsAboveTheKeyboard) {
    std::string text;
    host(ScrollView(VStack(
        {Color::gray() | frame(std::nullopt, 600.0),
         TextField("Note", Binding<std::string>([&] { return text; }, [&](std::string v) { text = v; })) |
             accessibilityIdentifier("note"),
         Color::gray() | frame(std::nullopt, 600.0)})));
    settle();
    EXPECT_GT(frameOf("note").maxY(), 844 - Keyboard::kDefaultHeight);
    driver().focus("note");
    driver().advance(1);
    EXPECT_LE(frameOf("note").maxY(), 844 - Keyboard::kDefaultHeight + 0.5);
    EXPECT_GE(frameOf("note").minY(), 47);
}

}  // namespace
