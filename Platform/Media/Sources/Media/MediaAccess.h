#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform::media {

enum class MediaAccessKind { camera, photoLibrary, microphone };
enum class MediaAccessStatus { notDetermined, denied, authorized };

// The user's choices about the camera, the photo library and the microphone, kept in the sandbox
// (<home>/Library/Privacy/<kind>) so they last across launches. A request of an undetermined kind asks
// the prompt (which shows "Allow" and "Don't Allow" over the window) or takes the preset answer, keeps
// the choice and reports it; a decided kind answers at once.
class MediaAccess {
public:
    // The prompt: the kind and the continuation that receives the user's answer.
    using Prompt = std::function<void(MediaAccessKind kind, std::function<void(bool allowed)> answer)>;

    static MediaAccessStatus status(MediaAccessKind kind);
    static void request(MediaAccessKind kind, std::function<void(MediaAccessStatus)> completion);

    // Who answers requests: a prompt, or a preset answer (tests and scripted runs). Without either,
    // requests are denied.
    static void setPrompt(Prompt prompt);
    static void setPresetAnswer(std::optional<bool> allowed);
    // Forgets every choice (a reinstall).
    static void reset();

private:
    static std::filesystem::path file(MediaAccessKind kind);
    static void record(MediaAccessKind kind, bool allowed);
};

}  // namespace platform::media
