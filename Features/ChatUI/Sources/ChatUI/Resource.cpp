#include <ChatUI/Resource.h>

#include <ChatUI/Bundle+ChatUI.h>

#include <Logger/Logger.h>

#include <cstdlib>
#include <string>

namespace mirevan::ChatUI::Resource {

namespace {

mirevan::Resource chatImage(const char* name) {
    return mirevan::Resource::bundle(name, bundle());
}

// A tutorial clip or picture is part of the package: a build without it is broken, not degraded.
mirevan::Resource chatMedia(const char* name, const char* extension) {
    auto url = bundle().url(name, extension);
    if (!url) {
        const std::string missing = "ChatUI bundle lacks " + std::string(name) + "." + extension;
        Logger::logError(missing, __FILE__, __func__, __LINE__);
        std::abort();
    }
    return mirevan::Resource::path(url->path());
}

}  // namespace

namespace AdvancedAI {
mirevan::Resource bubbleIcon() {
    return chatImage("advanced_bubble_icon");
}
mirevan::Resource icon() {
    return chatImage("advanced_icon");
}
namespace Tutorial {
mirevan::Resource introVideo() {
    return chatMedia("tutorial_advanced_ai", "mp4");
}
mirevan::Resource categoriesVideo() {
    return chatMedia("tutorial_advanced_categories", "mp4");
}
mirevan::Resource preview() {
    return chatMedia("tutorial_base_preview", "jpg");
}
}  // namespace Tutorial
}  // namespace AdvancedAI

namespace AdvancedAIPrompts {
mirevan::Resource advancedCategoryIcon() {
    return chatImage("ask_mirevan_advanced_advanced_category_icon");
}
mirevan::Resource navigationIcon() {
    return chatImage("advanced_ai_prompts_navigation_icon");
}
mirevan::Resource inputBarIcon() {
    return chatImage("advanced_ai_prompts_input_bar_icon");
}
namespace Tutorial {
mirevan::Resource introVideo() {
    return chatMedia("tutorial_ask_mirevan", "mp4");
}
mirevan::Resource advancedVideo() {
    return chatMedia("tutorial_ask_mirevan_advanced", "mp4");
}
mirevan::Resource discussVideo() {
    return chatMedia("tutorial_ask_mirevan_discuss", "mp4");
}
mirevan::Resource helpVideo() {
    return chatMedia("tutorial_ask_mirevan_help", "mp4");
}
mirevan::Resource preview() {
    return chatMedia("tutorial_base_preview", "jpg");
}
mirevan::Resource helpPreview() {
    return chatMedia("tutorial_ask_mirevan_help_preview", "jpg");
}
}  // namespace Tutorial
}  // namespace AdvancedAIPrompts

namespace ChatInputBar {
mirevan::Resource askMirevan() {
    return chatImage("input_bar_ask_mirevan");
}
mirevan::Resource sendMessageArrow() {
    return chatImage("input_bar_send_message_arrow");
}
mirevan::Resource voiceCall() {
    return chatImage("input_bar_voice_call");
}
mirevan::Resource gallery() {
    return chatImage("input_bar_gallery");
}
mirevan::Resource voiceMessage() {
    return chatImage("input_bar_voice_message");
}
}  // namespace ChatInputBar

}  // namespace mirevan::ChatUI::Resource
