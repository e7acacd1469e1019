#include <Mirevan/GeneralEntities/GeneralViews/BlurredCloseButton.h>
#include <Mirevan/GeneralEntities/GeneralViews/BottomAlertViewController.h>

#include <UI/Kit/Layout/ConstraintMaker.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

// The chat's feedback question, placed at the bottom of a 375-point screen by its owner.
struct FeedbackSheet {
    std::shared_ptr<ui::UIView> screen = std::make_shared<ui::UIView>(gfx::Rect{0, 0, 375, 667});
    std::shared_ptr<BottomAlertViewController> sheet = std::make_shared<BottomAlertViewController>();
    std::vector<std::string> taps;

    explicit FeedbackSheet(std::string cancelTitle) {
        sheet->setTitle("How was the chat?");
        sheet->textLabel()->setAttributedText(makeFixedLineHeightText("Tell us, it helps.", 22));
        sheet->ctaButton()->setTitle("Send");
        sheet->cancelButton()->setTitle(std::move(cancelTitle));
        sheet->ctaButtonAction = [this] { taps.push_back("cta"); };
        sheet->cancelButtonAction = [this] { taps.push_back("cancel"); };
        screen->addSubview(sheet->view());
        ui::makeConstraints(*sheet->view(), [](ui::ConstraintMaker& make) {
            make.left().right().bottom().equalToSuperview();
        });
        screen->layoutIfNeeded();
        sheet->view()->layoutIfNeeded();
    }
    gfx::Rect frameOf(const ui::UIView& view) { return view.convert(view.bounds(), sheet->view().get()); }
};

}  // namespace

TEST(BottomAlertViewControllerTests, TheCallToActionSitsBesideACancelButtonOrCentredWithout) {
    FeedbackSheet both("Not now");
    const auto sheetFrame = both.sheet->view()->bounds();
    const auto cta = both.frameOf(*both.sheet->ctaButton());
    const auto cancel = both.frameOf(*both.sheet->cancelButton());
    EXPECT_DOUBLE_EQ(sheetFrame.maxX() - cta.maxX(), 32);
    EXPECT_DOUBLE_EQ(cancel.minX(), 32);
    EXPECT_DOUBLE_EQ(cancel.midY(), cta.midY());
    EXPECT_DOUBLE_EQ(sheetFrame.maxY() - cta.maxY(), 32) << "no notch without a screen that has one";
    EXPECT_DOUBLE_EQ(both.frameOf(*both.sheet->titleLabel()).minY(), 48);
    EXPECT_EQ(both.frameOf(*both.sheet->closeButton()), (gfx::Rect{sheetFrame.maxX() - 15 - 34, 15, 34, 34}));

    FeedbackSheet single("");
    EXPECT_TRUE(single.sheet->cancelButton()->isHidden()) << "an empty title is no cancel button";
    EXPECT_NEAR(single.frameOf(*single.sheet->ctaButton()).midX(), 187.5, 0.5);

    both.sheet->ctaButton()->sendActions(ui::UIControlEvents::touchUpInside);
    both.sheet->cancelButton()->sendActions(ui::UIControlEvents::touchUpInside);
    both.sheet->closeButton()->sendActions(ui::UIControlEvents::touchUpInside);  // no action: nothing
    EXPECT_EQ(both.taps, (std::vector<std::string>{"cta", "cancel"}));
}

TEST(BottomAlertViewControllerTests, ANilTitleEmptiesTheLabelAndKeepsTheMargins) {
    FeedbackSheet sheet("Not now");
    sheet.sheet->setTitle(std::nullopt);
    EXPECT_EQ(sheet.sheet->title(), std::nullopt);
    sheet.sheet->view()->layoutIfNeeded();
    const auto title = sheet.frameOf(*sheet.sheet->titleLabel());
    EXPECT_DOUBLE_EQ(title.minY(), 48);
    EXPECT_DOUBLE_EQ(sheet.frameOf(*sheet.sheet->textLabel()).minY(), title.maxY() + 8);

    const auto text = makeFixedLineHeightText("line", 22);
    const auto style = *text.paragraphStyle();
    EXPECT_EQ(style.minimumLineHeight, 22);
    EXPECT_EQ(style.maximumLineHeight, 22);
    EXPECT_EQ(style.lineBreakMode, ui::NSLineBreakMode::byTruncatingTail);
    EXPECT_EQ(text.attributes(0).size(), 1u);
}
