#include <Mirevan/Utilities/DesignSystem/BannerCardLook.h>
#include <Mirevan/Utilities/DesignSystem/BlocksPoweredButton.h>

#include <UI/Kit/Layout/ViewLayout.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

TEST(SmallDesignComponentsTests, AHighlightButtonReportsEveryWriteWithTheNewValueInPlace) {
    BlocksPoweredViews::Button button;
    std::vector<bool> seen;
    button.onHighlightedDidChange = [&](ui::UIButton& b) { seen.push_back(b.isHighlighted()); };
    button.setHighlighted(true);
    button.setHighlighted(true);
    button.setHighlighted(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
}

TEST(SmallDesignComponentsTests, BannerCardsShareOneLookAndAWidthByScreen) {
    for (auto [screen, width] : {std::pair{375.0, 340.0}, std::pair{320.0, 304.0}}) {
        auto container = std::make_shared<ui::UIView>(gfx::Rect{0, 0, screen, 600});
        auto banner = std::make_shared<ui::UIView>();
        container->addSubview(banner);
        banner->translatesAutoresizingMaskIntoConstraints = false;
        applyCardShadowStyle(*banner);
        constrainToCardWidth(*banner, screen);
        const auto c = ui::anchors(*container);
        const auto b = ui::anchors(*banner);
        ui::LayoutConstraint::activate(
            {b.top.equalTo(c.top), b.centerX.equalTo(c.centerX), b.height.equalToConstant(80)});
        container->layoutIfNeeded();
        EXPECT_EQ(banner->frame().width(), width) << screen;
        EXPECT_EQ(banner->layer().cornerRadius(), 16);
        EXPECT_FALSE(banner->clipsToBounds()) << "the shadow shows";
    }
    EXPECT_EQ(HapticPresets::warningFeedback(), HapticEvent::warning());
    EXPECT_EQ(HapticPresets::lightImpact(), HapticPresets::musicToggleImpact());
    EXPECT_NE(&HapticPresets::lightImpact(), &HapticPresets::musicToggleImpact());
}
