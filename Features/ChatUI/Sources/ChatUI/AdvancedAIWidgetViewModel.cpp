#include <ChatUI/AdvancedAIWidgetViewModel.h>

#include <Analytics/Analytics.h>
#include <Reactive/CombiningOperators.h>
#include <Reactive/MapOperators.h>
#include <Reactive/Scheduler.h>
#include <Reactive/Sink.h>
#include <Reactive/TimingOperators.h>
#include <Runtime/Actor.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Error.h>
#include <Runtime/Guard.h>
#include <Runtime/Timeout.h>

#include <tuple>

namespace mirevan::ChatUI {

std::shared_ptr<AdvancedAIWidgetViewModel> AdvancedAIWidgetViewModel::make(
    std::shared_ptr<AdvancedAIWidgetInteracting> advancedAI,
    std::shared_ptr<AdvancedAIPromptsInteracting> prompts,
    std::function<bool()> shouldShowAdvancedAITutorial) {
    std::shared_ptr<AdvancedAIWidgetViewModel> model(new AdvancedAIWidgetViewModel(
        std::move(advancedAI), std::move(prompts), std::move(shouldShowAdvancedAITutorial)));
    model->bind();
    return model;
}

void AdvancedAIWidgetViewModel::bind() {
    using Pair = std::tuple<bool, std::optional<std::string>>;
    auto modes = platform::combineLatest(advancedAI_->isAdvancedModeEnabledPublisher(),
                                         prompts_->currentPromptIdPublisher()) |
                 platform::map([](Pair pair) -> AdvancedAIMode {
                     if (const auto& prompt = std::get<1>(pair)) return Prompt{*prompt};
                     if (std::get<0>(pair)) return Enabled{};
                     return Disabled{};
                 }) |
                 platform::receiveOn(platform::Scheduler::main());
    modeSubscription_ = platform::subscribeSink(
        platform::eraseToAnyPublisher(std::move(modes)),
        std::function<void(AdvancedAIMode)>(
            platform::guard(weak_from_this(), [](AdvancedAIWidgetViewModel& self, AdvancedAIMode mode) {
                self.objectWillChange.send();
                self.mode_ = std::move(mode);
            })));
    auto remaining =
        advancedAI_->remainingMessagesPublisher() | platform::receiveOn(platform::Scheduler::main());
    infoSubscription_ = platform::subscribeSink(
        platform::eraseToAnyPublisher(std::move(remaining)),
        std::function<void(AdvancedAIWidgetInteracting::RemainingMessages)>(platform::guard(
            weak_from_this(),
            [](AdvancedAIWidgetViewModel& self, AdvancedAIWidgetInteracting::RemainingMessages value) {
                self.objectWillChange.send();
                self.remaining_ = value;
            })));
}

AdvancedAIWidgetViewModel::AdvancedAIState AdvancedAIWidgetViewModel::advancedAIState() const {
    std::weak_ptr<AdvancedAIWidgetViewModel> owner =
        std::const_pointer_cast<AdvancedAIWidgetViewModel>(shared_from_this());
    if (std::holds_alternative<Prompt>(mode_))
        return PromptState{isFinishingPrompt_, [owner] {
                               if (auto self = owner.lock()) self->finishPrompt();
                           }};
    return DialogState{!remaining_.has_value(), std::holds_alternative<Enabled>(mode_), [owner](bool isOn) {
                           if (auto self = owner.lock()) self->setAdvancedAI(isOn);
                       }};
}

std::optional<std::int64_t> AdvancedAIWidgetViewModel::remainingMessagesCount() const {
    if (!remaining_) return std::nullopt;
    return *remaining_;
}

void AdvancedAIWidgetViewModel::setAdvancedAI(bool isOn) {
    if (!isOn)
        advancedAI_->setAdvancedModeEnabled(false);
    else
        switchOn(shared_from_this()).detach(platform::DispatchQueue::main());
    Analytics::track("Advanced AI toggled", AnalyticsEventProperties{{"state", isOn ? "on" : "off"}});
}

platform::Task<void> AdvancedAIWidgetViewModel::switchOn(std::shared_ptr<AdvancedAIWidgetViewModel> self) {
    co_await platform::MainActor::isolated();
    if (self->output && self->output->onShowTutorial && self->shouldShowAdvancedAITutorial_ &&
        self->shouldShowAdvancedAITutorial_())
        co_await self->output->onShowTutorial();
    self->advancedAI_->setAdvancedModeEnabled(true);
}

void AdvancedAIWidgetViewModel::finishPrompt() {
    // Checked and set before any suspension: a second flip while one stop is in flight does nothing.
    if (isFinishingPrompt_) return;
    objectWillChange.send();
    isFinishingPrompt_ = true;
    stopPrompt(shared_from_this()).detach(platform::DispatchQueue::main());
}

platform::Task<void> AdvancedAIWidgetViewModel::stopPrompt(std::shared_ptr<AdvancedAIWidgetViewModel> self) {
    bool stopped = false;
    try {
        co_await platform::withTimeout(kStopPromptTimeout, self->prompts_->stopCurrentPrompt());
        stopped = true;
    } catch (const std::exception&) {
    }
    co_await platform::MainActor::isolated();
    if (stopped) self->advancedAI_->setAdvancedModeEnabled(false);
    self->objectWillChange.send();
    self->isFinishingPrompt_ = false;
}

}  // namespace mirevan::ChatUI
