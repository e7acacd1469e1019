#include <AgeGateUI/AgeGateViewModel.h>

#include <Analytics/Analytics.h>
#include <CommonAssets/AppURLs.h>
#include <CommonAssets/L10n.h>

#include <Reactive/Sink.h>
#include <Reactive/TimingOperators.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>

namespace mirevan {

namespace {

// Runs the refresh; on failure shows the toast. Either way `then` runs afterwards (if the view
// model still lives).
platform::Task<void> ageGateRefresh(std::weak_ptr<AgeGateViewModel> weak,
                                    std::shared_ptr<AgeGateInteracting> interactor,
                                    std::function<void(AgeGateViewModel&, bool ok)> then) {
    bool ok = true;
    try {
        co_await interactor->refreshStatus();
    } catch (const std::exception&) {
        ok = false;
    }
    if (auto self = weak.lock()) then(*self, ok);
}

platform::Task<void> ageGateSave(
    std::weak_ptr<AgeGateViewModel> weak, std::shared_ptr<AgeGateInteracting> interactor,
    platform::Date birthday,
    std::function<void(AgeGateViewModel&, std::optional<std::optional<AgeGateStatus>>)> then) {
    std::optional<std::optional<AgeGateStatus>> result;
    try {
        result = co_await interactor->updateBirthday(birthday);
    } catch (const std::exception&) {
        result.reset();
    }
    if (auto self = weak.lock()) then(*self, result);
}

}  // namespace

AgeGateViewModel::AgeGateViewModel(std::shared_ptr<AgeGateInteracting> interactor)
    : interactor_(std::move(interactor)) {}

AgeGateViewModel::~AgeGateViewModel() = default;

void AgeGateViewModel::setBlockStatus(std::optional<AgeGateStatus> status) {
    blockStatus_ = std::move(status);
}

void AgeGateViewModel::showErrorToast() {
    errorToastVM = std::make_shared<ToastViewModel>(
        L10n::current().onboardingUserInterestScreenConnectionError(), ToastPosition::top,
        ToastDuration::temporary(3.0), true, HapticEvent::warning(),
        platform::guard(weak_from_this(), [](AgeGateViewModel& self) { self.errorToastVM = nullptr; }));
}

void AgeGateViewModel::bindRefreshOnActivation() {
    // Every return to the foreground refreshes on its own: one that fails shows the toast and
    // leaves the next return to try again.
    cancellables_.insert(
        interactor_->becameActivePublisher() |
        platform::sink(platform::guard(weak_from_this(), [](AgeGateViewModel& self, platform::Void) {
            if (self.blockStatus_ && self.blockStatus_->isSuccess()) return;
            ageGateRefresh(self.weak_from_this(), self.interactor_, [](AgeGateViewModel& vm, bool ok) {
                if (!ok) vm.showErrorToast();
            }).detach(platform::DispatchQueue::main());
        })));
}

void AgeGateViewModel::bindStatus() {
    const auto current = interactor_->currentStatus();
    auto deliver = platform::guard(
        weak_from_this(), [](AgeGateViewModel& self, AgeGateStatus status) { self.handle(status, false); });
    if (current && current->isSuccess()) {
        cancellables_.insert(interactor_->statusPublisher() |
                             platform::receiveOn(platform::Scheduler::main()) | platform::sink(deliver));
        return;
    }
    ageGateRefresh(weak_from_this(), interactor_, [deliver](AgeGateViewModel& self, bool ok) {
        if (!ok) self.showErrorToast();
        self.cancellables_.insert(self.interactor_->statusPublisher() |
                                  platform::debounce(kStatusDebounce, platform::Scheduler::main()) |
                                  platform::receiveOn(platform::Scheduler::main()) | platform::sink(deliver));
    }).detach(platform::DispatchQueue::main());
}

void AgeGateViewModel::setUpdating(bool updating) {
    if (auto state = dateViewState.value()) {
        state->isUpdating = updating;
        dateViewState = std::move(state);
    }
}

void AgeGateViewModel::updateBirthday(platform::Date birthday) {
    setUpdating(true);
    ageGateSave(weak_from_this(), interactor_, birthday,
                [](AgeGateViewModel& self, std::optional<std::optional<AgeGateStatus>> result) {
                    if (!result) {
                        self.showErrorToast();
                    } else {
                        self.didSaveBirthday(*result);
                    }
                    self.setUpdating(false);
                })
        .detach(platform::DispatchQueue::main());
}

AlertPtr AgeGateViewModel::makeAgeAlert(std::string subtitle, std::string cancelTitle,
                                        std::function<void()> onCancel, std::string primaryTitle,
                                        std::function<void()> onPrimary) {
    return std::make_shared<AlertVM>(
        L10n::current().ageGateBlockAlertTitle(), std::move(subtitle), HapticEvent::error(),
        std::vector<AlertVM::Action>{
            {AlertVM::ActionStyle::cancel, std::move(cancelTitle), std::move(onCancel)},
            {AlertVM::ActionStyle::primary, std::move(primaryTitle), std::move(onPrimary)}});
}

AlertPtr AgeGateViewModel::makeBlockAlert() {
    const auto& texts = L10n::current();
    return makeAgeAlert(
        texts.ageGateBlockAlertSubtitle(), texts.ageGateBlockTermsButton(),
        platform::guard(weak_from_this(), [](AgeGateViewModel& self) { self.openURL(AppURLs::terms()); }),
        texts.ageGateBlockContactButton(), platform::guard(weak_from_this(), [](AgeGateViewModel& self) {
            self.openURL(AppURLs::helpCenter());
        }));
}

AlertPtr AgeGateViewModel::makeUnderAgeAlert(std::function<void()> onGotIt) {
    const auto& texts = L10n::current();
    return makeAgeAlert(
        texts.ageGateRequestAgeAlertSubtitle(), texts.ageGateTermsAndConditionsButton(),
        platform::guard(weak_from_this(), [](AgeGateViewModel& self) { self.openURL(AppURLs::terms()); }),
        texts.ageGateGotItButton(), std::move(onGotIt));
}

}  // namespace mirevan
