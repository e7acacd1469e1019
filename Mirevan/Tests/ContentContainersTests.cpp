#include <Mirevan/Utilities/DesignSystem/BlurredContainerView.h>
#include <Mirevan/Utilities/DesignSystem/GenericContainerCell.h>

#include <UI/Kit/Layout/ViewLayout.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

// A widget with a fixed natural size.
struct BadgeWidget : ui::UIView {
    gfx::Size intrinsicContentSize() const override { return {40, 20}; }
};

}  // namespace

TEST(ContentContainersTests, ABlurredBadgeTakesItsSizeFromItsContentAndInsets) {
    auto screen = std::make_shared<ui::UIView>(gfx::Rect{0, 0, 300, 300});
    auto badge = std::make_shared<BlurredContainerView<BadgeWidget>>(BlurStyle::dark(),
                                                                     std::make_shared<BadgeWidget>());
    screen->addSubview(badge);
    ui::makeConstraints(*badge,
                        [](ui::ConstraintMaker& make) { make.top().left().equalToSuperview().offset(10); });
    screen->layoutIfNeeded();
    badge->layoutIfNeeded();
    EXPECT_EQ(badge->frame(), (gfx::Rect{10, 10, 72, 36}));
    EXPECT_EQ(badge->contentView()->frame(), (gfx::Rect{16, 8, 40, 20}));
}

TEST(ContentContainersTests, ACellsContentIsMadeOnceAndItsInsetsUpdateTheSameConstraints) {
    GenericContainerCell<BadgeWidget> cell;
    const auto* made = cell.content().get();
    EXPECT_EQ(cell.content().get(), made);
    EXPECT_EQ(cell.content()->superview(), &cell.contentView());

    cell.setFrame({0, 0, 200, 60});
    cell.contentInsets = {0, 14, 0, 14};
    cell.updateContentConstraints();
    cell.updateContentConstraints();
    EXPECT_EQ(ui::constraints(*cell.content()).size(), 4u);
    cell.layoutIfNeeded();
    cell.contentView().layoutIfNeeded();
    EXPECT_EQ(cell.content()->frame(), (gfx::Rect{14, 0, 172, 60}));
}
