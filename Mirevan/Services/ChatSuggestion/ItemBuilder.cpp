#include <Mirevan/Services/ChatSuggestion/ItemBuilder.h>

#include <Mirevan/General Entities/Chat/TopicButton.h>

namespace mirevan::ChatSuggestion {

static_assert(CustomTabBarConstructableItemBuilder<ItemBuilder>);

std::shared_ptr<TopicButton> ItemBuilder::makeItem() {
    auto button = std::make_shared<TopicButton>();
    return button;
}

void ItemBuilder::configure(TopicButton& button, const SuggestionModel& model, bool animated) {
    (void)animated;
    button.setTitle(model.name, platform::ui::UIControlState::normal);
}

} // namespace mirevan::ChatSuggestion
