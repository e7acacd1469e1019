#include <Mirevan/GeneralEntities/Chat/TopicButton.h>
#include <Mirevan/GeneralEntities/ChatSuggestion/ItemBuilder.h>

#include <Runtime/ManualClock.h>
#include <UI/Kit/Layout/LayoutConstraint.h>
#include <UI/Kit/Layout/ViewLayout.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIWindow.h>
#include <UI/Kit/UIWindowScene.h>

#include <gtest/gtest.h>

using namespace mirevan::ChatSuggestion;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

const SuggestionModel kShort{"a", "scenario-a", "Music"};
const SuggestionModel kLong{"b", "scenario-b",
                            "Talk about our favourite films and the songs we loved as kids"};

class ChatSuggestionItemBuilderTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    ItemBuilder builder;

    void SetUp() override { ASSERT_TRUE(ui::UIApplication::shared().connectedScenes().empty()); }

    // A button made by the builder for `model`, placed at the window's top left at 48 points high
    // and as wide as its title wants, within the builder's limit.
    std::shared_ptr<TopicButton> placedItem(ui::UIWindow& window, const SuggestionModel& model) {
        auto button = builder.makeItem();
        builder.configure(*button, model, false);
        window.addSubview(button);
        button->translatesAutoresizingMaskIntoConstraints = false;
        auto item = ui::anchors(*button), root = ui::anchors(window);
        ui::LayoutConstraint::activate(
            {item.left.equalTo(root.left), item.top.equalTo(root.top), item.height.equalToConstant(48)});
        window.layoutAndDisplay();
        return button;
    }
};

TEST_F(ChatSuggestionItemBuilderTests,
       onA390PointScreenATopicIsAtMost136PointsWideAndItsTitleShrinksToTwoLines) {
    auto phone = std::make_shared<ui::UIWindowScene>(ui::Window::Configuration{{390, 844}});
    auto tablet = std::make_shared<ui::UIWindowScene>(ui::Window::Configuration{{1024, 1366}});
    auto first = ui::UIApplication::shared().connect(phone);
    auto second = ui::UIApplication::shared().connect(tablet);
    // The limit comes from the first scene, whichever window shows the button.
    auto window = std::make_shared<ui::UIWindow>(tablet->surface());

    auto longItem = placedItem(*window, kLong);
    EXPECT_NEAR(longItem->frame().width(), 136, 0.01);
    auto title = longItem->titleLabel()->textLayout();
    EXPECT_EQ(title->lineCount(), 2);
    EXPECT_LT(title->options().font.size, 14);
    EXPECT_GE(title->options().font.size, 7);

    auto shortItem = placedItem(*window, kShort);
    EXPECT_EQ(shortItem->currentTitle(), "Music");
    EXPECT_LT(shortItem->frame().width(), 136);
    EXPECT_NEAR(shortItem->frame().width(), shortItem->intrinsicContentSize().width, 0.01);
}

TEST_F(ChatSuggestionItemBuilderTests, withoutAWindowSceneATopicHasNoWidthLimit) {
    ui::Window surface{ui::Window::Configuration{{390, 844}}};
    auto window = std::make_shared<ui::UIWindow>(surface);
    auto item = placedItem(*window, kLong);
    EXPECT_GT(item->frame().width(), 136);
    EXPECT_NEAR(item->frame().width(), item->intrinsicContentSize().width, 0.01);
}

}  // namespace
