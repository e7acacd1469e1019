#pragma once

#include <Graphics/EdgeInsets.h>
#include <Mirevan/GeneralEntities/MainScene/CustomTabBarItemBuilder.h>
#include <Mirevan/Services/ChatSuggestion/SuggestionModel.h>

#include <memory>

namespace mirevan::ChatSuggestion {

class TopicButton;

// Makes the topic buttons of the suggestions bar, one per topic, titled with the topic's name.
class ItemBuilder {
public:
    using TabView = TopicButton;
    using TabModel = SuggestionModel;

    // A new button, at most 40 % of the screen wide less 20 points (the screen of the first
    // connected window scene; no limit without one).
    std::shared_ptr<TopicButton> makeItem();
    void configure(TopicButton& button, const SuggestionModel& model, bool animated);
    void style(TopicButton& button) { (void)button; }
    platform::gfx::EdgeInsets underscoreInsets(const SuggestionModel& model) const {
        (void)model;
        return {};
    }
};

}  // namespace mirevan::ChatSuggestion
