#pragma once

#include <CommonTypes/Resource.h>

namespace mirevan::ChatUI::Resource {

// Images are the package bundle's assets by name; tutorial media are paths of files the bundle must
// hold (a missing one stops the program). Every entry is made anew on each call.
namespace AdvancedAI {
mirevan::Resource bubbleIcon();
mirevan::Resource icon();
namespace Tutorial {
mirevan::Resource introVideo();
mirevan::Resource categoriesVideo();
mirevan::Resource preview();
}  // namespace Tutorial
}  // namespace AdvancedAI

namespace AdvancedAIPrompts {
mirevan::Resource advancedCategoryIcon();
mirevan::Resource navigationIcon();
mirevan::Resource inputBarIcon();
namespace Tutorial {
mirevan::Resource introVideo();
mirevan::Resource advancedVideo();
mirevan::Resource discussVideo();
mirevan::Resource helpVideo();
mirevan::Resource preview();
mirevan::Resource helpPreview();
}  // namespace Tutorial
}  // namespace AdvancedAIPrompts

namespace ChatInputBar {
mirevan::Resource askMirevan();
mirevan::Resource sendMessageArrow();
mirevan::Resource voiceCall();
mirevan::Resource gallery();
mirevan::Resource voiceMessage();
}  // namespace ChatInputBar

}  // namespace mirevan::ChatUI::Resource
