#pragma once

#include <string>

namespace mirevan {
namespace Avatar3D {

// What the chat shows of the avatar's world. A chat in a custom environment names it.
struct ChatState {
    enum class Kind { environment, common, advancedAI, unblurMessagePopup };
    Kind kind = Kind::common;
    // The custom environment's name, for `environment` only.
    std::string environment;

    bool operator==(const ChatState&) const = default;
};

// What the main scene shows around the avatar, as the screen on top publishes it.
struct MainSceneState {
    enum class Kind { chat, call, homeScreen, levelUp, profile, relationship };
    Kind kind = Kind::homeScreen;
    // Meaningful for `chat` only.
    ChatState chat;

    static MainSceneState of(Kind kind) { return MainSceneState{kind, {}}; }
    static MainSceneState chatState(ChatState state) { return MainSceneState{Kind::chat, std::move(state)}; }

    bool operator==(const MainSceneState& other) const {
        return kind == other.kind && (kind != Kind::chat || chat == other.chat);
    }
};

}  // namespace Avatar3D
}  // namespace mirevan
