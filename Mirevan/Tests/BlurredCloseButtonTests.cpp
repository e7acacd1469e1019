#include <Mirevan/GeneralEntities/GeneralViews/BlurredCloseButton.h>

#include <Runtime/ManualClock.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/ViewLayout.h>
#include <UI/Kit/UIWindow.h>
#include <UI/UI.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace mirevan;
using platform::gfx::Color;
using platform::gfx::Point;

namespace {

bool closeColorNear(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.03 && std::abs(a.g - b.g) < 0.03 && std::abs(a.b - b.b) < 0.03;
}

}  // namespace

TEST(BlurredCloseButtonTests, ADrawnCrossInTheStylesTintOnARoundedSquareWithAWiderTouchArea) {
    struct Case {
        const char* name;
        BlurStyle style;
        Color cross;
    };
    const Case cases[] = {
        {"default: white", BlurStyle::defaultStyle(), Color::white()},
        {"light: grey", BlurStyle::light(), Color::hex(0x959595)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ManualClockScope clock;
        platform::ui::Window surface;
        auto window = std::make_shared<platform::ui::UIWindow>(surface);
        window->setRootView(std::make_shared<platform::ui::UIView>());
        // Placed as a popup places it: by constraints, at the top right of the safe area.
        auto button = std::make_shared<BlurredCloseButton>(c.style);
        window->rootView()->addSubview(button);
        platform::ui::makeConstraints(*button, [&](platform::ui::ConstraintMaker& make) {
            make.top().equalTo(platform::ui::safeAreaLayoutGuide(*window->rootView())).offset(10);
            make.right().equalToSuperview().offset(-20);
        });
        window->layoutAndDisplay();

        const auto frame = button->frame();
        EXPECT_EQ(frame.size, (platform::gfx::Size{34, 34}));
        EXPECT_DOUBLE_EQ(button->layer().cornerRadius(), 14);
        EXPECT_TRUE(button->clipsToBounds());
        const double midY = frame.midY();
        EXPECT_EQ(window->rootView()->hitTest(Point{frame.maxX() + 4, midY}, nullptr), button.get());
        EXPECT_NE(window->rootView()->hitTest(Point{frame.maxX() + 6, midY}, nullptr), button.get());

        // The cross crosses at the middle, in the tint; the corner shows the blur, not the cross.
        const auto image = surface.render();
        const auto at = [&](Point p) {
            return image.pixel(int(p.x * image.scale()), int(p.y * image.scale()));
        };
        EXPECT_TRUE(closeColorNear(at(frame.center()), c.cross));
        EXPECT_FALSE(closeColorNear(at(Point{frame.minX() + 6, frame.minY() + 17}), c.cross));
    }
}

TEST(GeneratedImagesProviderTests, AnImageIsDrawnOnceUntilTwentyOthersPushItOut) {
    GeneratedImagesProvider provider;
    int draws = 0;
    const auto drawDot = [&] {
        ++draws;
        return platform::ui::UIImage(platform::gfx::Image(3, 3));
    };
    const auto first = provider.image("UIComponents-dot", drawDot);
    EXPECT_EQ(provider.image("UIComponents-dot", drawDot), first);
    EXPECT_EQ(draws, 1);
    for (int i = 0; i < 20; ++i)
        provider.image("other-" + std::to_string(i),
                       [] { return platform::ui::UIImage(platform::gfx::Image(1, 1)); });
    provider.image("UIComponents-dot", drawDot);
    EXPECT_EQ(draws, 2);

    const auto cross = provider.uiComponents().closeButtonCross();
    EXPECT_EQ(cross.size(), (platform::gfx::Size{11, 11}));
    EXPECT_EQ(cross.renderingMode(), platform::ui::UIImage::RenderingMode::alwaysTemplate);
}

TEST(GeneratedImagesProviderTests, TheCheckMarkAndTheSliderKnobAreDrawnToSize) {
    GeneratedImagesProvider provider;
    const auto components = provider.uiComponents();
    const auto at = [](const platform::ui::UIImage& image, double x, double y) {
        const auto& bitmap = image.image();
        return bitmap.pixel(int(x * bitmap.scale()), int(y * bitmap.scale()));
    };

    const auto check = components.toastCheckMark();
    EXPECT_EQ(check.size(), (platform::gfx::Size{10, 9}));
    EXPECT_TRUE(closeColorNear(at(check, 4, 7.8), platform::gfx::Color::hex(0x40E991)));
    EXPECT_EQ(at(check, 9, 8).a, 0) << "below the rising stroke";

    const auto knob = components.sliderThumb();
    EXPECT_EQ(knob.size(), (platform::gfx::Size{42, 42}));
    EXPECT_EQ(at(knob, 21, 21).rgba8(), 0xFFFFFFFFu);
    EXPECT_EQ(at(knob, 1, 1).a, 0) << "the corner of the margin stays clear";
    EXPECT_GT(at(knob, 21, 38.5).a, 0) << "the shadow falls into the margin below";
    EXPECT_LT(at(knob, 21, 38.5).a, 0.5);
}

TEST(GeneratedImagesProviderTests, StoreSectionsShareTheProvidersCacheUnderTheirOwnKeys) {
    GeneratedImagesProvider provider;
    const auto coin = provider.store().creditAmountCoin();
    EXPECT_EQ(coin.size(), (platform::gfx::Size{16, 16}));
    EXPECT_EQ(provider.store().creditAmountCoin(), coin) << "a second section gets the cached image";
    EXPECT_EQ(provider.image("Store-creditAmountCoin", [] { return platform::ui::UIImage(); }), coin);
    EXPECT_EQ(provider.store().itemPriceGem().size(), (platform::gfx::Size{11, 8}));
    EXPECT_EQ(provider.store().buyButtonCoin().size(), (platform::gfx::Size{16, 12}));

    for (int i = 0; i < 20; ++i)
        provider.image("other-" + std::to_string(i),
                       [] { return platform::ui::UIImage(platform::gfx::Image(1, 1)); });
    const auto redrawn = provider.store().creditAmountCoin();
    EXPECT_FALSE(redrawn == coin) << "drawn again once pushed out";
    EXPECT_EQ(provider.store().creditAmountCoin(), redrawn) << "and kept under the same key";
}
