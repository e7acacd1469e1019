#include <Mirevan/GeneralEntities/GeneralViews/QZInputView.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

struct Refusing : ui::UITextFieldDelegate {
    int ended = 0;
    bool textFieldShouldReturn(ui::UITextField&) override { return false; }
    void textFieldDidEndEditing(ui::UITextField&) override { ++ended; }
};

struct InputBoxFixture : ::testing::Test {
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 844}, 1, {}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<QZInputView> box = std::make_shared<QZInputView>(gfx::Rect{20, 100, 350, 56});

    InputBoxFixture() {
        window->makeKeyAndVisible();
        window->addSubview(box);
        settle();
    }
    void settle() {
        clock->advance(0.2);
        platform::RunLoop::main()->runUntilIdle();
        window->layoutAndDisplay();
    }
    void tapBox() {
        using Kind = ui::PointerEvent::Kind;
        window->sendPointer({Kind::down, 0, {300, 128}, clock->uptime()});
        window->sendPointer({Kind::up, 0, {300, 128}, clock->uptime()});
        settle();
    }
    bool floating() const { return box->topPlaceholderConstraint()->constant() == QZInputView::kFloatingTop; }
};

}  // namespace

TEST_F(InputBoxFixture, ThePlaceholderFloatsWhileEditingOrHoldingTextAndRestsWhenEmpty) {
    EXPECT_FALSE(floating());
    tapBox();
    EXPECT_TRUE(box->textField()->isFirstResponder()) << "a tap anywhere on the box starts editing";
    EXPECT_TRUE(floating());
    EXPECT_EQ(box->placeholderLabel()->font().size, QZInputView::kFloatingFontSize);

    box->textField()->insertText("Ann");
    box->textField()->resignFirstResponder();
    settle();
    EXPECT_TRUE(floating()) << "text keeps it up";

    box->textField()->setText("");
    EXPECT_TRUE(floating()) << "text set in code moves nothing by itself";
    box->invalidateLayouts();
    EXPECT_FALSE(floating());
    EXPECT_EQ(box->placeholderLabel()->font().size, QZInputView::kRestingFontSize);

    tapBox();
    box->textField()->resignFirstResponder();
    settle();
    EXPECT_FALSE(floating()) << "an empty field rests again when editing ends";
}

TEST_F(InputBoxFixture, CallsGoOnToTheOwnersDelegateWhichMayRefuseReturn) {
    tapBox();
    EXPECT_TRUE(box->textFieldShouldReturn(*box->textField())) << "no delegate: return is allowed";
    Refusing owner;
    box->textFieldDelegate = &owner;
    EXPECT_FALSE(box->textFieldShouldReturn(*box->textField()));
    box->textField()->resignFirstResponder();
    EXPECT_EQ(owner.ended, 1);
    box->textFieldDelegate = nullptr;
}
