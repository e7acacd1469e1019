#pragma once

#include <Mirevan/GeneralEntities/MainScene/MainSceneNavigationBarItem.h>

#include <CommonTypes/Identifier.h>

#include <optional>
#include <string>
#include <variant>

namespace mirevan {

struct PromptCategory;

namespace MainScene {

// What the user asked for in the bottom bars (or the chat input bar standing in for them).
namespace UserActions {
// Open the prompts library, at a category when one is named.
struct Prompts {
    std::optional<Identifier<PromptCategory>> category;
    bool operator==(const Prompts&) const = default;
};
struct SendMessage {
    std::string text;
    bool operator==(const SendMessage&) const = default;
};
struct Navigation {
    NavigationBarItem item;
    bool operator==(const Navigation&) const = default;
};
// A recorded voice message, by its file and length.
struct SendVoiceMessage {
    std::string url;
    double duration = 0;
    bool operator==(const SendVoiceMessage&) const = default;
};
struct UpdateVoiceMessageRecordingState {
    bool isRecording = false;
    bool operator==(const UpdateVoiceMessageRecordingState&) const = default;
};
struct Call {
    bool operator==(const Call&) const = default;
};
struct Camera {
    bool operator==(const Camera&) const = default;
};
struct Microphone {
    bool operator==(const Microphone&) const = default;
};
struct TextPlaceholder {
    bool operator==(const TextPlaceholder&) const = default;
};
}  // namespace UserActions

using UserAction = std::variant<UserActions::Prompts, UserActions::SendMessage, UserActions::Navigation,
                                UserActions::SendVoiceMessage, UserActions::UpdateVoiceMessageRecordingState,
                                UserActions::Call, UserActions::Camera, UserActions::Microphone,
                                UserActions::TextPlaceholder>;

}  // namespace MainScene
}  // namespace mirevan
