#include <Mirevan/Utilities/DesignSystem/ToastNotificationView.h>

#include <UI/Kit/Layout/ViewLayout.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

// A toast placed by its presenter: at the top of a screen, its width left to itself up to the sides.
struct ToastScreen {
    std::shared_ptr<ui::UIView> screen = std::make_shared<ui::UIView>(gfx::Rect{0, 0, 390, 844});
    std::shared_ptr<ToastNotificationView> toast;

    explicit ToastScreen(std::shared_ptr<ToastNotificationView> made) : toast(std::move(made)) {
        screen->addSubview(toast);
        toast->translatesAutoresizingMaskIntoConstraints = false;
        const auto s = ui::anchors(*screen);
        const auto t = ui::anchors(*toast);
        ui::LayoutConstraint::activate({t.top.equalTo(s.top, 60), t.centerX.equalTo(s.centerX),
                                        t.width.lessThanOrEqualTo(s.width, -20)});
        // As the window's frames do: the text's new wrapping width asks for one more pass.
        for (int pass = 0; pass < 2; ++pass) {
            screen->layoutIfNeeded();
            toast->layoutIfNeeded();
        }
    }
};

ui::UIImage smallImage() {
    return ui::UIImage(gfx::Image(16, 16, 1));
}

}  // namespace

TEST(ToastNotificationViewTests, TheTextKeepsItsInsetsWithAndWithoutAnImage) {
    ToastScreen plain(std::make_shared<ToastNotificationView>("Saved", std::nullopt));
    const auto label = plain.toast->textLabel()->frame();
    EXPECT_DOUBLE_EQ(label.minX(), 20);
    EXPECT_DOUBLE_EQ(plain.toast->bounds().width() - label.maxX(), 20);
    EXPECT_DOUBLE_EQ(plain.toast->bounds().height(), label.height() + 26);
    EXPECT_EQ(plain.toast->layer().cornerRadius(), 16);
    EXPECT_EQ(plain.toast->layer().shadowOffset(), (gfx::Size{0, 6}));

    ToastScreen pictured(std::make_shared<ToastNotificationView>("Saved", smallImage()));
    const auto image = pictured.toast->imageView()->frame();
    EXPECT_DOUBLE_EQ(image.minX(), 20);
    EXPECT_EQ(image.size, (gfx::Size{16, 16}));
    EXPECT_DOUBLE_EQ(pictured.toast->textLabel()->frame().minX() - image.maxX(), 6);
    EXPECT_NEAR(image.midY(), pictured.toast->bounds().height() / 2, 0.01);
}

TEST(ToastNotificationViewTests, ALongTextWrapsAndTheCardGrowsDownwards) {
    ToastScreen shortOne(std::make_shared<ToastNotificationView>("Saved", std::nullopt));
    ToastScreen longOne(std::make_shared<ToastNotificationView>(
        "Your memory was saved to the diary, and you can find it any time under the profile's memories tab.",
        std::nullopt));
    EXPECT_LE(longOne.toast->bounds().width(), 370);
    EXPECT_GT(longOne.toast->bounds().height(), shortOne.toast->bounds().height() + 10);
    EXPECT_DOUBLE_EQ(longOne.toast->bounds().height(), longOne.toast->textLabel()->frame().height() + 26);
}
