#include <Mirevan/Utilities/DesignSystem/QZRoundedButton.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

TEST(QZRoundedButtonTests, TheBackgroundBecomesARoundedImageOfItsColourAtTheFirstHeight) {
    QZRoundedButton button(gfx::Rect{0, 0, 120, 40});
    button.setBackgroundColor(gfx::Color::red());
    button.awakeFromNib();
    EXPECT_EQ(button.backgroundColor().value_or(gfx::Color::black()).rgba8(), gfx::Color::clear().rgba8());
    auto image = button.image(ui::UIControlState::normal);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (gfx::Size{41, 41})) << "rounded by 20, stretchable from its middle point";
    const auto& pixels = image->image();
    EXPECT_EQ(pixels.pixel(pixels.pixelWidth() / 2, pixels.pixelHeight() / 2).rgba8(),
              gfx::Color::red().rgba8());
    EXPECT_LT(pixels.pixel(0, 0).a, 0.1) << "the corners are cut";

    button.setFrame({0, 0, 120, 60});
    EXPECT_EQ(button.image(ui::UIControlState::normal), image) << "a later height keeps the first image";
}
