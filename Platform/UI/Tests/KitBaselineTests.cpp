#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/UIStackView.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

// Where a label's line baseline is drawn, in the window.
double drawnBaseline(const UILabel& label, bool first) {
    auto layout = label.textLayout();
    double inLabel = label.textOrigin().y + (first ? layout->firstBaseline() : layout->lastBaseline());
    return label.convert(gfx::Point{0, inLabel}, nullptr).y;
}

std::shared_ptr<UILabel> label(const std::string& text, double size, int lines = 1) {
    auto l = std::make_shared<UILabel>();
    l->setText(text);
    l->setFont(gfx::Font::system(size));
    l->setNumberOfLines(lines);
    return l;
}

}  // namespace

TEST(KitBaselineTests, StacksAndConstraintsAlignTheBaselinesLabelsDraw) {
    ManualClockScope clock;
    Window surface{Window::Configuration{{390, 844}, 1, {}}};
    auto window = std::make_shared<UIWindow>(surface);
    auto small = label("Level", 13), big = label("42", 40);
    auto stack = std::make_shared<UIStackView>();
    stack->setAlignment(UIStackView::Alignment::firstBaseline);
    stack->setSpacing(6);
    stack->translatesAutoresizingMaskIntoConstraints = false;
    stack->addArrangedSubview(small);
    stack->addArrangedSubview(big);
    window->addSubview(stack);
    makeConstraints(*stack, [](ConstraintMaker& make) { make.top().left().equalToSuperview().offset(20); });

    // A wrapped caption whose last line sits on the stack's first baseline, 30 points to the right.
    auto caption = label("one two three four five six seven", 15, 0);
    caption->preferredMaxLayoutWidth = 80;
    caption->translatesAutoresizingMaskIntoConstraints = false;
    window->addSubview(caption);
    makeConstraints(*caption, [&](ConstraintMaker& make) {
        make.left().equalTo(anchors(*stack).right).offset(30);
        make.lastBaseline().equalTo(anchors(*big).firstBaseline);
    });
    window->layoutAndDisplay();

    ASSERT_GT(caption->textLayout()->lineCount(), 1);
    EXPECT_GT(small->frame().minY(), big->frame().minY())
        << "the small text is moved down to the big one's line";
    EXPECT_NEAR(drawnBaseline(*small, true), drawnBaseline(*big, true), 0.5);
    EXPECT_NEAR(drawnBaseline(*caption, false), drawnBaseline(*big, true), 0.5);
}
