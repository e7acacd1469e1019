#include <Mirevan/Utilities/DesignSystem/StyledLabel.h>

#include <UI/Kit/Layout/ViewLayout.h>

#include <gtest/gtest.h>

using namespace mirevan;
using DesignSystem::Components::StyledUILabel;
using DesignSystem::Typography::TextStyle;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

TextStyle whiteCentred() {
    return {gfx::Font::system(16), gfx::Color::white(), ui::NSTextAlignment::center, 1.0};
}

// A styled label placed in a screen's view by constraints, as screens built in code do.
struct StyledLabelScreen {
    std::shared_ptr<ui::UIView> screen = std::make_shared<ui::UIView>(gfx::Rect{0, 0, 300, 400});
    std::shared_ptr<StyledUILabel> label = std::make_shared<StyledUILabel>();

    explicit StyledLabelScreen(double height) {
        screen->addSubview(label);
        label->translatesAutoresizingMaskIntoConstraints = false;
        auto s = ui::anchors(*screen);
        auto l = ui::anchors(*label);
        ui::LayoutConstraint::activate({l.left.equalTo(s.left), l.right.equalTo(s.right),
                                        l.top.equalTo(s.top), l.height.equalToConstant(height)});
    }
    gfx::Rect labelFrame() {
        screen->layoutIfNeeded();
        label->layoutIfNeeded();
        return label->innerLabel()->frame();
    }
};

}  // namespace

TEST(StyledLabelTests, TheStyleLiesUnderTheTextsOwnRuns) {
    StyledUILabel label;
    label.setTextStyle(whiteCentred());
    label.setText("Hey");
    const auto& shown = label.innerLabel()->attributedText();
    ui::NSRange run;
    EXPECT_EQ(shown.attributes(0, &run), DesignSystem::Typography::textAttributes(whiteCentred()));
    EXPECT_EQ(run, (ui::NSRange{0, 3}));
    EXPECT_EQ(
        std::get<ui::NSParagraphStyle>(shown.attributes(0).at(ui::NSAttributedStringKey::paragraphStyle)),
        (ui::NSParagraphStyle{
            .alignment = ui::NSTextAlignment::center, .lineSpacing = 1, .lineHeightMultiple = 1}));

    ui::NSAttributedString mixed("one ");
    mixed.append(
        ui::NSAttributedString("two", {{ui::NSAttributedStringKey::foregroundColor, gfx::Color::red()}}));
    label.setAttributedText(mixed);
    const auto colourAt = [&](std::size_t i) {
        return std::get<gfx::Color>(
            *label.innerLabel()->attributedText().attribute(ui::NSAttributedStringKey::foregroundColor, i));
    };
    EXPECT_EQ(colourAt(0), gfx::Color::white());
    EXPECT_EQ(colourAt(5), gfx::Color::red());
    EXPECT_NE(label.innerLabel()->attributedText().attribute(ui::NSAttributedStringKey::font, 5), nullptr);

    // A new style re-styles the plain text; the runs are gone.
    label.setTextStyle(TextStyle{gfx::Font::system(12), gfx::Color::black(), ui::NSTextAlignment::left, 1});
    EXPECT_EQ(colourAt(5), gfx::Color::black());
    label.setText(std::nullopt);
    EXPECT_EQ(label.text(), std::nullopt);
    label.setTextStyle(whiteCentred());
    EXPECT_EQ(label.innerLabel()->attributedText().length(), 0u) << "a style alone shows nothing";
}

TEST(StyledLabelTests, SizeAndPlacementFollowTheInsetsAndAlignment) {
    StyledLabelScreen tall(100);
    tall.label->setContentInsets({10, 8, 6, 4});
    tall.label->setTextStyle(whiteCentred());
    tall.label->setText("Hello");
    const auto inner = tall.label->innerLabel()->intrinsicContentSize();
    EXPECT_EQ(tall.label->intrinsicContentSize(), (gfx::Size{inner.width + 12, inner.height + 16}));

    auto frame = tall.labelFrame();
    EXPECT_DOUBLE_EQ(frame.minX(), 8);
    EXPECT_DOUBLE_EQ(frame.maxX(), 296);
    EXPECT_NEAR(frame.midY(), 50, 0.5) << "centred";

    tall.label->setVerticalAligment(StyledUILabel::VerticalAligment::top);
    EXPECT_NEAR(tall.labelFrame().minY(), 10, 0.5);
    tall.label->setVerticalAligment(StyledUILabel::VerticalAligment::bottom);
    EXPECT_NEAR(tall.labelFrame().maxY(), 94, 0.5);

    // Centring is the weak wish: a view shorter than its text keeps the insets.
    tall.label->setVerticalAligment(StyledUILabel::VerticalAligment::center);
    tall.label->setVerticalAligment(StyledUILabel::VerticalAligment::center);
    EXPECT_EQ(tall.label->minorConstraints().size(), 1u);
    StyledLabelScreen shortView(12);
    shortView.label->setContentInsets({2, 0, 2, 0});
    shortView.label->setText("Too tall for it");
    frame = shortView.labelFrame();
    EXPECT_NEAR(frame.minY(), 2, 0.5);
    EXPECT_NEAR(frame.maxY(), 10, 0.5);
}

TEST(StyledLabelTests, TapsFallThroughToTheViewBehind) {
    StyledLabelScreen placed(40);
    placed.label->setText("Tap through");
    placed.screen->layoutIfNeeded();
    EXPECT_EQ(placed.screen->hitTest({20, 20}, nullptr), placed.screen.get());
}
