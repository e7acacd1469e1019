#include <Mirevan/Utilities/DesignSystem/TextField.h>
#include <MirevanUIKit/BlurView.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/Layout/ViewLayout.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

using namespace mirevan;
using DesignSystem::Components::TextField;
using DesignSystem::Typography::TextStyle;
namespace gfx = platform::gfx;
namespace ui = platform::ui;
using PointerKind = platform::ui::PointerEvent::Kind;

namespace {

TextField::Stylesheet credentialsStyles() {
    const auto white = gfx::Color::white();
    return {TextStyle{gfx::Font::system(16), white, ui::NSTextAlignment::left, 1},
            TextStyle{gfx::Font::system(16), white.opacity(0.7), ui::NSTextAlignment::left, 1},
            TextStyle{gfx::Font::system(12), white.opacity(0.7), ui::NSTextAlignment::left, 1}};
}

struct RecordingDelegate : ui::UITextFieldDelegate {
    int began = 0;
    bool answer = true;
    void textFieldDidBeginEditing(ui::UITextField&) override { ++began; }
    bool textFieldShouldReturn(ui::UITextField&) override { return answer; }
};

// A sign-in screen: a black screen with one 64-point box placed by constraints.
class DesignSystemTextFieldTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 300}, 1, {}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<ui::UIView> screen = std::make_shared<ui::UIView>(gfx::Rect{0, 0, 390, 300});
    std::shared_ptr<TextField> box;

    void place(bool secure) {
        box = std::make_shared<TextField>(secure, credentialsStyles());
        box->placeholderLabel()->setText("Email");
        screen->setBackgroundColor(gfx::Color::black());
        window->addSubview(screen);
        screen->addSubview(box);
        box->translatesAutoresizingMaskIntoConstraints = false;
        const auto s = ui::anchors(*screen);
        const auto b = ui::anchors(*box);
        ui::LayoutConstraint::activate(
            {b.left.equalTo(s.left, 20), b.right.equalTo(s.right, -20), b.top.equalTo(s.top, 100)});
        advance(0);
    }
    void advance(double seconds) {
        clock->advance(seconds);
        platform::RunLoop::main()->runUntilIdle();
        window->layoutAndDisplay();
    }
    void tap(gfx::Point p) {
        window->sendPointer({PointerKind::down, 0, p, clock->uptime()});
        window->sendPointer({PointerKind::up, 0, p, clock->uptime()});
        advance(0.4);
    }
    gfx::Rect boxFrame() { return box->convert(box->bounds(), screen.get()); }
    double placeholderTop() { return box->placeholderLabel()->frame().minY(); }
    // Drawn on the box's left edge, where the border image overhangs it.
    gfx::Color borderPixel() {
        const auto frame = boxFrame();
        return surface.render().pixel(int(frame.minX() + 2), int(frame.midY()));
    }
};

}  // namespace

TEST_F(DesignSystemTextFieldTests, ThePlaceholderRisesWhileEditingAndTheBorderFadesInAndOut) {
    place(false);
    EXPECT_EQ(boxFrame().size.height, 64);
    EXPECT_EQ(box->blurView()->layer().cornerRadius(), 24);
    EXPECT_DOUBLE_EQ(placeholderTop(), 21);
    const auto idle = borderPixel();  // the blurred box alone

    // A tap on the placeholder in the middle starts editing.
    const auto frame = boxFrame();
    tap({frame.minX() + 30, frame.minY() + 28});
    EXPECT_TRUE(box->textField()->isFirstResponder());
    EXPECT_DOUBLE_EQ(placeholderTop(), 10);
    EXPECT_EQ(box->placeholderLabel()->font(), gfx::Font::system(12));
    EXPECT_EQ(box->borderImageView()->alpha(), 1);
    const auto shown = borderPixel();
    EXPECT_GT(shown.r, idle.r + 0.3);
    EXPECT_NEAR(shown.r, shown.g, 0.1) << "the normal border is grey";

    // Ending with an empty box lowers the placeholder and hides the border.
    box->textField()->resignFirstResponder();
    advance(0.1);
    EXPECT_DOUBLE_EQ(placeholderTop(), 21);
    EXPECT_EQ(box->borderImageView()->alpha(), 0);
    EXPECT_NEAR(borderPixel().r, idle.r, 0.02);

    // A touch that ends outside the box starts nothing.
    window->sendPointer({PointerKind::down, 0, {frame.minX() + 30, frame.midY()}, clock->uptime()});
    window->sendPointer({PointerKind::up, 0, {frame.minX() + 30, frame.maxY() + 40}, clock->uptime()});
    advance(0.4);
    EXPECT_FALSE(box->textField()->isFirstResponder());
}

TEST_F(DesignSystemTextFieldTests, AFlaggedErrorShowsItsBorderUntilTheFirstKeystroke) {
    place(false);
    std::vector<std::optional<std::string>> changes;
    box->onTextChanged = [&](std::optional<std::string> text) { changes.push_back(std::move(text)); };
    box->shouldShowErrorBorder = true;
    box->becomeFirstResponder();
    advance(0.1);
    auto shown = borderPixel();
    EXPECT_GT(shown.r, 0.6);
    EXPECT_LT(shown.g, 0.4) << "the error border is red";

    box->textField()->insertText("a");
    advance(0.1);
    EXPECT_FALSE(box->shouldShowErrorBorder);
    shown = borderPixel();
    EXPECT_NEAR(shown.r, shown.g, 0.1) << "back to the normal border";
    EXPECT_EQ(changes, (std::vector<std::optional<std::string>>{"a"}));

    // Ended with text: the caption stays up, the border goes.
    box->textField()->resignFirstResponder();
    advance(0.1);
    EXPECT_DOUBLE_EQ(placeholderTop(), 10);
    EXPECT_EQ(box->borderImageView()->alpha(), 0);
}

TEST_F(DesignSystemTextFieldTests, TextFromOutsideMovesThePlaceholderOnlyWhenItChanges) {
    place(false);
    box->setText("me@example.com");
    advance(0.1);
    EXPECT_DOUBLE_EQ(placeholderTop(), 10);
    EXPECT_EQ(box->textField()->text(), "me@example.com");

    box->setText("me@example.com");
    EXPECT_TRUE(box->placeholderLabel()->layer().animationKeys().empty()) << "the same text: nothing moves";

    box->setText(std::nullopt);
    advance(0.1);
    EXPECT_DOUBLE_EQ(placeholderTop(), 21);
    EXPECT_EQ(box->textField()->text(), "");
}

TEST_F(DesignSystemTextFieldTests, TheReturnKeyAsksShouldReturnBeforeTheDelegate) {
    place(false);
    auto delegate = std::make_shared<RecordingDelegate>();
    delegate->answer = false;
    box->delegate = delegate;
    EXPECT_FALSE(box->textFieldShouldReturn(*box->textField()));
    box->shouldReturn = [] { return true; };
    EXPECT_TRUE(box->textFieldShouldReturn(*box->textField()));
    box->becomeFirstResponder();
    EXPECT_EQ(delegate->began, 1);
    EXPECT_EQ(box->intrinsicContentSize(), (gfx::Size{90, 64}));
}

TEST_F(DesignSystemTextFieldTests, ThePasswordEyeShowsAndHidesTheCharacters) {
    place(true);
    const auto& field = *box->textField();
    EXPECT_TRUE(field.isSecureTextEntry);
    EXPECT_EQ(field.font(), gfx::Font::system(16));
    const auto eye = box->eyeButton()->convert(box->eyeButton()->bounds(), screen.get());
    EXPECT_EQ(eye.size, (gfx::Size{44, 44}));
    EXPECT_DOUBLE_EQ(boxFrame().maxX() - eye.maxX(), 10);
    EXPECT_DOUBLE_EQ(eye.minX() - box->convert(box->textField()->frame(), screen.get()).maxX(), 4);

    tap({eye.midX(), eye.midY()});
    EXPECT_FALSE(field.isSecureTextEntry);
    EXPECT_TRUE(box->eyeButton()->isSelected());
    tap({eye.midX(), eye.midY()});
    EXPECT_TRUE(field.isSecureTextEntry);
    EXPECT_FALSE(box->eyeButton()->isSelected());
}
