#include <ChatUI/Bundle+ChatUI.h>
#include <ChatUI/ChatHapticEvents.h>
#include <ChatUI/Resource.h>
#include <ChatUI/Strings.h>
#include <ChatUI/Theme.h>

#include <MirevanUIKit/ResourceImages.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace mirevan::ChatUI {
namespace {

TEST(ChatCatalogueTest, EveryImageEntryIsDrawnIntoTheBundleUnderItsName) {
    const std::vector<std::pair<mirevan::Resource, std::string>> images = {
        {Resource::AdvancedAI::bubbleIcon(), "advanced_bubble_icon"},
        {Resource::AdvancedAI::icon(), "advanced_icon"},
        {Resource::AdvancedAIPrompts::advancedCategoryIcon(), "ask_mirevan_advanced_advanced_category_icon"},
        {Resource::AdvancedAIPrompts::navigationIcon(), "advanced_ai_prompts_navigation_icon"},
        {Resource::AdvancedAIPrompts::inputBarIcon(), "advanced_ai_prompts_input_bar_icon"},
        {Resource::ChatInputBar::askMirevan(), "input_bar_ask_mirevan"},
        {Resource::ChatInputBar::sendMessageArrow(), "input_bar_send_message_arrow"},
        {Resource::ChatInputBar::voiceCall(), "input_bar_voice_call"},
        {Resource::ChatInputBar::gallery(), "input_bar_gallery"},
        {Resource::ChatInputBar::voiceMessage(), "input_bar_voice_message"},
    };
    std::set<std::string> listed;
    std::ifstream list(CHAT_UI_ART_LIST);
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#') listed.insert(line.substr(0, line.find(' ')));
    for (const auto& [resource, name] : images) {
        SCOPED_TRACE(name);
        EXPECT_EQ(resource, mirevan::Resource::bundle(name, bundle()));
        EXPECT_TRUE(listed.count(name));
        auto loaded = uiImage(resource);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_GT(loaded->size().width, 0);
    }
}

TEST(ChatCatalogueTest, TextsTakeTheirDefaultsAndArguments) {
    const std::vector<std::pair<std::string, std::string>> texts = {
        {Strings::connecting(), "Connecting"},
        {Strings::ChatInputBar::startTyping(), "Start typing"},
        {Strings::AdvancedAI::tutorialMessage(), "Explore Advanced AI"},
        {Strings::AdvancedAI::Popup::title("Mia"), "Give Mia a boost"},
        {Strings::AdvancedAI::Popup::backButton(), "Back to regular chat"},
        {Strings::AdvancedAI::Popup::buyButtonTitle("$4.99"), "Boost for $4.99"},
        {Strings::AdvancedAI::Popup::buyButtonDescription(1), "Get 1 advanced message"},
        {Strings::AdvancedAI::Popup::buyButtonDescription(0), "Get 0 advanced messages"},
        {Strings::AdvancedAI::Popup::buyButtonDescription(2), "Get 2 advanced messages"},
        {Strings::AdvancedAIPrompts::listTitle(), "Ask Mirevan"},
        {Strings::AdvancedAIPrompts::hintDescription(), "Explore Ask Mirevan"},
        {Strings::AdvancedAIPrompts::promoSkip(), "Skip"},
    };
    for (const auto& [text, expected] : texts) EXPECT_EQ(text, expected);
    EXPECT_EQ(Strings::AdvancedAI::Popup::description("Mia").substr(0, 30), "Mia is out of advanced message");
}

TEST(ChatCatalogueTest, HapticEventsFollowTheSharedOnes) {
    EXPECT_EQ(AdvancedAIHaptics::hintShown(), HapticEvent::warning());
    EXPECT_EQ(AdvancedAIHaptics::boostPopup(), HapticEvent::warning());
    EXPECT_EQ(AdvancedPromptsHaptics::categorySelection(), HapticEvent::selection());
    EXPECT_EQ(AdvancedPromptsHaptics::promptSelection(), HapticEvent::buttonRegular());
    EXPECT_EQ(AdvancedPromptsHaptics::finishPrompt(), HapticEvent::buttonRegular());
    EXPECT_EQ(AdvancedAIHaptics::buyMessages(), AdvancedPromptsHaptics::popupPrimaryAction());

    HapticEvent toggle = AdvancedAIHaptics::toggle();
    ASSERT_TRUE(toggle.type.has_value());
    EXPECT_EQ(*toggle.type, HapticEvent::FeedbackType(HapticEvent::Impact{HapticEvent::ImpactStyle::light}));
    EXPECT_FALSE(toggle.sound.has_value());

    HapticEvent buy = AdvancedAIHaptics::buyMessages();
    EXPECT_EQ(*buy.type,
              HapticEvent::FeedbackType(HapticEvent::Notification{HapticEvent::NotificationType::success}));
    EXPECT_EQ(buy.sound, HapticEvent::SoundResource::buttonMain());
}

TEST(ChatCatalogueTest, ThemeColoursAreTheGivenOnes) {
    EXPECT_EQ(Theme::AdvancedAIWidget::Colors::hintBackground(), platform::gfx::Color::rgb255(32, 51, 120));
    EXPECT_EQ(Theme::AdvancedAIWidget::Colors::glow(), platform::gfx::Color::rgb255(249, 199, 34));
}

}  // namespace
}  // namespace mirevan::ChatUI
