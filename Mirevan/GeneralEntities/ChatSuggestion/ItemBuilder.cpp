#include <Mirevan/GeneralEntities/ChatSuggestion/ItemBuilder.h>

#include <Mirevan/GeneralEntities/Chat/TopicButton.h>
#include <Mirevan/GeneralEntities/MainScene/CustomTabBarItemModel.h>
#include <UI/Kit/Layout/ViewLayout.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIWindowScene.h>

namespace mirevan::ChatSuggestion {

static_assert(CustomTabBarItemModel<SuggestionModel>);
static_assert(CustomTabBarConstructableItemBuilder<ItemBuilder>);

std::shared_ptr<TopicButton> ItemBuilder::makeItem() {
    namespace ui = platform::ui;
    auto button = std::make_shared<TopicButton>();
    for (const auto& scene : ui::UIApplication::shared().connectedScenes()) {
        const auto* windowScene = dynamic_cast<const ui::UIWindowScene*>(scene.get());
        if (!windowScene) continue;
        double screenWidth = windowScene->screen().bounds().width();
        ui::anchors(*button).width.lessThanOrEqualToConstant(screenWidth * 0.4 - 20)->setActive(true);
        break;
    }
    return button;
}

void ItemBuilder::configure(TopicButton& button, const SuggestionModel& model, bool animated) {
    (void)animated;
    button.setTitle(model.name, platform::ui::UIControlState::normal);
}

}  // namespace mirevan::ChatSuggestion
