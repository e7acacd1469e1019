#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace platform::services {

// The app-tracking authorization the platform asks the person for, once. The shared instance keeps
// the answer in the sandbox (<home>/Library/Privacy/tracking), so it lasts across launches and is
// undetermined until asked. A request while undetermined takes the preset answer when one is set
// (tests, scripted runs), else asks the prompt ("Allow" / "Don't Allow" over the window), else is
// denied; later requests answer the status as it stands. Answers are delivered on the global queue,
// as the platform does. Safe to call from any thread.
class TrackingAuthorization {
public:
    enum class Status { notDetermined, restricted, denied, authorized };
    // Shows the question; `answer` receives whether the person allowed tracking.
    using Prompt = std::function<void(std::function<void(bool allowed)> answer)>;

    static TrackingAuthorization& shared();

    // Kept in memory only, unless `file` names where to keep the answer.
    explicit TrackingAuthorization(std::optional<std::filesystem::path> file = std::nullopt);

    Status status() const;
    void requestAuthorization(std::function<void(Status)> completion);

    void setPrompt(Prompt prompt);
    // The answer the next undetermined request gets without asking.
    void setAnswer(Status answer);
    void clearAnswer();
    int requestCount() const;
    // Back to undetermined, with no request made (tests, a reinstall).
    void reset();

    static std::filesystem::path sandboxFile();

private:
    struct SandboxFile {};
    explicit TrackingAuthorization(SandboxFile);

    // Held by the prompt's answer too, which may come after this object is gone.
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace platform::services
