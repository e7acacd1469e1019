#include <Mirevan/GeneralEntities/GeneralViews/BlurredButton.h>

#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

using namespace mirevan;
using platform::gfx::Point;
using platform::gfx::Rect;

namespace {

struct BlurredButtonTests : ::testing::Test {
    std::shared_ptr<BlurredButton> button = [] {
        auto made = std::make_shared<BlurredButton>(BlurStyle::dark(), Rect{100, 100, 54, 54});
        made->setTitle("Down");
        made->hitTestInsets = {-5, -5, -5, -5};
        return made;
    }();
    std::shared_ptr<platform::ui::UIView> container = [this] {
        auto view = std::make_shared<platform::ui::UIView>(Rect{0, 0, 390, 844});
        view->addSubview(button);
        view->layoutIfNeeded();
        return view;
    }();
};

}  // namespace

TEST_F(BlurredButtonTests, TouchesWithinTheInsetBoundsReachTheButtonItself) {
    button->layoutIfNeeded();
    EXPECT_EQ(container->hitTest(Point{96, 127}, nullptr), button.get());     // 4 pt outside
    EXPECT_EQ(container->hitTest(Point{94, 127}, nullptr), container.get());  // 6 pt outside
    // On the title: the button answers, not its label.
    const auto title =
        button->titleLabel()->convert(button->titleLabel()->bounds().center(), container.get());
    EXPECT_EQ(container->hitTest(title, nullptr), button.get());

    struct Case {
        const char* name;
        std::function<void(BlurredButton&)> change;
    };
    const Case refusing[] = {
        {"hidden", [](BlurredButton& b) { b.setHidden(true); }},
        {"disabled", [](BlurredButton& b) { b.setEnabled(false); }},
        {"nearly transparent", [](BlurredButton& b) { b.setAlpha(0.01); }},
        {"no interaction", [](BlurredButton& b) { b.isUserInteractionEnabled = false; }},
    };
    for (const auto& c : refusing) {
        SCOPED_TRACE(c.name);
        auto fresh = std::make_shared<BlurredButton>(BlurStyle::light(), Rect{0, 0, 54, 54});
        c.change(*fresh);
        EXPECT_EQ(fresh->hitTest(Point{27, 27}, nullptr), nullptr);
    }
}

TEST_F(BlurredButtonTests, TheBlurFillsTheButtonBehindItsContentAndRoundsWhenAsked) {
    button->roundCorners = true;
    button->setFrame(Rect{100, 100, 120, 40});
    button->layoutIfNeeded();
    EXPECT_EQ(button->blurView()->frame(), (Rect{0, 0, 120, 40}));
    EXPECT_EQ(button->subviews().front().get(), button->blurView().get());
    EXPECT_DOUBLE_EQ(button->layer().cornerRadius(), 20);
    EXPECT_FALSE(button->blurView()->isUserInteractionEnabled);
    // White over the dark style, black over the light one.
    EXPECT_EQ(button->titleColor(platform::ui::UIControlState::normal), platform::gfx::Color::white());
    BlurredButton light(BlurStyle::light(), Rect{});
    EXPECT_EQ(light.titleColor(platform::ui::UIControlState::normal), platform::gfx::Color::black());
}
