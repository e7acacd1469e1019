#include <Mirevan/GeneralEntities/Onboarding/OnboardingCoordinator.h>

#include <Mirevan/GeneralEntities/Auth/CredsFailureDisplay.h>
#include <Mirevan/GeneralEntities/Onboarding/OnboardingHostView.h>

#include <Analytics/Analytics.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <Runtime/Timeout.h>

#include <algorithm>

namespace mirevan {

OnboardingCoordinator::OnboardingCoordinator() = default;

OnboardingCoordinator::OnboardingCoordinator(Dependencies dependencies)
    : dependencies_(std::move(dependencies)) {}

OnboardingCoordinator::~OnboardingCoordinator() {
    if (preparing_) preparing_->cancel();
}

const OnboardingContext& OnboardingCoordinator::context() const {
    return dependencies_.contextStore ? dependencies_.contextStore->context() : detachedContext_;
}

void OnboardingCoordinator::updateContext(const std::function<void(OnboardingContext&)>& change) {
    OnboardingContext next = context();
    change(next);
    if (dependencies_.contextStore) {
        dependencies_.contextStore->update(std::move(next));
    } else {
        detachedContext_ = std::move(next);
    }
}

std::optional<OnboardingStepID> OnboardingCoordinator::currentStep() const {
    const auto count = stack.value().size();
    if (count == 0 || count > stepsOrder_.size()) return std::nullopt;
    return stepsOrder_[count - 1];
}

std::size_t OnboardingCoordinator::lastConfiguringStepIndex() const {
    for (std::size_t i = stepsOrder_.size(); i-- > 0;) {
        if (stepsOrder_[i] != OnboardingStepID::fteDisclaimer &&
            stepsOrder_[i] != OnboardingStepID::meetMirevan)
            return i;
    }
    return 0;
}

void OnboardingCoordinator::start() {
    const auto fresh = dependencies_.makeStepsOrder ? dependencies_.makeStepsOrder() : OnboardingStepsOrder{};
    stepsOrder_ = dependencies_.contextStore ? dependencies_.contextStore->start(fresh) : fresh;
    if (const auto last = context().lastStep) {
        restore(*last);
    } else {
        showNextStep();
    }
}

void OnboardingCoordinator::push(OnboardingStepID step) {
    auto screen =
        dependencies_.stepsFactory ? dependencies_.stepsFactory->makeScreen(step, weak_from_this()) : nullptr;
    if (!screen) return;
    auto screens = stack.value();
    screens.push_back(std::move(screen));
    stack = std::move(screens);
}

void OnboardingCoordinator::restore(OnboardingStepID last) {
    Analytics::track("Onboarding restore");
    for (const auto step : stepsOrder_) {
        push(step);
        if (step == last) break;
    }
}

void OnboardingCoordinator::showNextStep() {
    const auto position = stack.value().size();
    if (position >= stepsOrder_.size()) {
        finish(true);
        return;
    }
    const auto step = stepsOrder_[position];
    updateContext([step](OnboardingContext& context) { context.lastStep = step; });
    if (dependencies_.trackAvatarScreen) {
        if (step == OnboardingStepID::selectAvatar)
            dependencies_.trackAvatarScreen(AvatarScreen::avatarSelection);
        if (step == OnboardingStepID::customize)
            dependencies_.trackAvatarScreen(AvatarScreen::avatarCustomization);
    }
    push(step);
}

void OnboardingCoordinator::stepFinished(OnboardingStepID step) {
    if (currentStep() != step || preparing_) return;
    auto task = prepareNextStep(weak_from_this(), generation_);
    preparing_ = std::move(task).start(platform::DispatchQueue::main());
}

platform::Task<void> OnboardingCoordinator::prepareNextStep(std::weak_ptr<OnboardingCoordinator> weak,
                                                            std::uint64_t generation) {
    // Resumes only on the main queue; the coordinator is looked up again after every wait.
    std::optional<platform::Task<void>> update;
    double limit = 0;
    if (auto self = weak.lock()) {
        const auto count = self->stack.value().size();
        if (count != 0 && count == self->lastConfiguringStepIndex() + 1 && self->dependencies_.updateBot) {
            update = self->dependencies_.updateBot(self->context());
            limit = self->dependencies_.botUpdateTimeLimit;
        }
    } else {
        co_return;
    }
    std::exception_ptr failure;
    if (update) {
        try {
            co_await platform::withTimeout(limit, std::move(*update));
        } catch (const platform::CancellationError&) {
            failure = std::current_exception();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    auto self = weak.lock();
    if (!self || self->generation_ != generation) co_return;
    self->preparing_.reset();
    if (failure) {
        self->errorToast = authErrorToast(failure);
        co_return;
    }
    self->showNextStep();
}

void OnboardingCoordinator::pop() {
    ++generation_;
    if (preparing_) {
        preparing_->cancel();
        preparing_.reset();
    }
    auto screens = stack.value();
    if (screens.empty()) return;
    screens.pop_back();
    stack = std::move(screens);
    if (currentStep() == OnboardingStepID::personalization) {
        updateContext(
            [](OnboardingContext& context) { context.lastStep = OnboardingStepID::personalization; });
    }
}

void OnboardingCoordinator::finish(bool completed) {
    if (dependencies_.contextStore) dependencies_.contextStore->clear();
    const auto count = static_cast<long>(stack.value().size());
    if (completed || static_cast<long>(lastConfiguringStepIndex()) < count - 1) {
        Analytics::track("Onboarding finished");
        if (output_.onFinish) output_.onFinish();
    } else if (output_.onCancel) {
        output_.onCancel();
    }
}

platform::ui::AnyView OnboardingCoordinator::view() {
    return platform::ui::AnyView(OnboardingHostView{shared_from_this()});
}

}  // namespace mirevan
