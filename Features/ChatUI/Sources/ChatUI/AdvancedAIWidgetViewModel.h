#pragma once

#include <Reactive/AnyCancellable.h>
#include <Reactive/AnyPublisher.h>
#include <Reactive/Never.h>
#include <Reactive/ObservableObject.h>
#include <Runtime/Task.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace mirevan::ChatUI {

// What the advanced-AI switch needs of the advanced-AI model: the mode flag, the messages left and
// the switch itself.
class AdvancedAIWidgetInteracting {
public:
    // The advanced messages left: absent until the allowance is loaded (subscribing starts loading
    // it); inside, absent when the allowance has no limits.
    using RemainingMessages = std::optional<std::optional<std::int64_t>>;
    virtual ~AdvancedAIWidgetInteracting() = default;
    virtual platform::AnyPublisher<bool, platform::Never> isAdvancedModeEnabledPublisher() const = 0;
    virtual platform::AnyPublisher<RemainingMessages, platform::Never> remainingMessagesPublisher() const = 0;
    virtual void setAdvancedModeEnabled(bool enabled) = 0;
};

// What it needs of the prompts: the running prompt, and ending it.
class AdvancedAIPromptsInteracting {
public:
    virtual ~AdvancedAIPromptsInteracting() = default;
    virtual platform::AnyPublisher<std::optional<std::string>, platform::Never> currentPromptIdPublisher()
        const = 0;
    virtual platform::Task<void> stopCurrentPrompt() = 0;
};

// The header's advanced-AI switch: merges the mode flag and the running prompt into one mode, turns
// the mode on (after the tutorial when it is due) and off, and finishes a running prompt. Main thread
// only; held by a shared_ptr (the callbacks it hands out hold it weakly).
class AdvancedAIWidgetViewModel final : public platform::ObservableObject,
                                        public std::enable_shared_from_this<AdvancedAIWidgetViewModel> {
public:
    // A stop that has not answered by then counts as failed: the switch stops spinning.
    static constexpr double kStopPromptTimeout = 15;

    struct Output {
        std::function<platform::Task<void>()> onShowTutorial;
    };
    struct Disabled {
        friend bool operator==(const Disabled&, const Disabled&) = default;
    };
    struct Enabled {
        friend bool operator==(const Enabled&, const Enabled&) = default;
    };
    struct Prompt {
        std::string id;
        friend bool operator==(const Prompt&, const Prompt&) = default;
    };
    using AdvancedAIMode = std::variant<Disabled, Enabled, Prompt>;

    struct DialogState {
        bool isLoading = false;
        bool isEnabled = false;
        std::function<void(bool)> onToggle;
    };
    struct PromptState {
        bool isFinishing = false;
        std::function<void()> onFinish;
    };
    using AdvancedAIState = std::variant<DialogState, PromptState>;

    static std::shared_ptr<AdvancedAIWidgetViewModel> make(
        std::shared_ptr<AdvancedAIWidgetInteracting> advancedAI,
        std::shared_ptr<AdvancedAIPromptsInteracting> prompts,
        std::function<bool()> shouldShowAdvancedAITutorial);

    std::optional<Output> output;

    const AdvancedAIMode& mode() const { return mode_; }
    bool isFinishingPrompt() const { return isFinishingPrompt_; }
    AdvancedAIState advancedAIState() const;
    std::optional<std::int64_t> remainingMessagesCount() const;
    // Whether the switch reads on.
    bool isOn() const { return !std::holds_alternative<Disabled>(mode_); }

private:
    AdvancedAIWidgetViewModel(std::shared_ptr<AdvancedAIWidgetInteracting> advancedAI,
                              std::shared_ptr<AdvancedAIPromptsInteracting> prompts,
                              std::function<bool()> shouldShowAdvancedAITutorial)
        : advancedAI_(std::move(advancedAI)),
          prompts_(std::move(prompts)),
          shouldShowAdvancedAITutorial_(std::move(shouldShowAdvancedAITutorial)) {}
    void bind();
    void setAdvancedAI(bool isOn);
    void finishPrompt();
    static platform::Task<void> switchOn(std::shared_ptr<AdvancedAIWidgetViewModel> self);
    static platform::Task<void> stopPrompt(std::shared_ptr<AdvancedAIWidgetViewModel> self);

    AdvancedAIMode mode_ = Disabled{};
    AdvancedAIWidgetInteracting::RemainingMessages remaining_;
    bool isFinishingPrompt_ = false;
    std::shared_ptr<AdvancedAIWidgetInteracting> advancedAI_;
    std::shared_ptr<AdvancedAIPromptsInteracting> prompts_;
    std::function<bool()> shouldShowAdvancedAITutorial_;
    platform::AnyCancellable modeSubscription_;
    platform::AnyCancellable infoSubscription_;
};

}  // namespace mirevan::ChatUI
