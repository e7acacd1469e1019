#include <Mirevan/GeneralEntities/Onboarding/AgeGateInteractor.h>

#include <Mirevan/Utilities/QZUtility.h>

#include <AgeGateUI/AgeGateAnalytics.h>

#include <Analytics/Analytics.h>

#include <Reactive/FlowOperators.h>
#include <Reactive/MapOperators.h>

namespace mirevan {

AgeGateInteractor::AgeGateInteractor(Dependencies dependencies) : dependencies_(std::move(dependencies)) {}

std::optional<AgeGateStatus> AgeGateInteractor::mappedStatus() const {
    std::optional<AgeGateStatus> status;
    if (auto fields = dependencies_.storedFields ? dependencies_.storedFields() : std::nullopt) {
        status = AgeGateStatusBuilder::map(*fields, platform::Date::now());
    }
    const bool devMode = dependencies_.isDevMode && dependencies_.isDevMode();
    return AgeGateStatusBuilder::applyingOverride(
        status, devMode, devMode && dependencies_.devOverride ? dependencies_.devOverride() : std::nullopt);
}

platform::CurrentValueSubject<std::optional<AgeGateStatus>>& AgeGateInteractor::cachedStatus() {
    if (!cachedStatus_) cachedStatus_.emplace(mappedStatus());
    return *cachedStatus_;
}

void AgeGateInteractor::profileDidChange() {
    if (cachedStatus_) cachedStatus_->send(mappedStatus());
}

std::optional<AgeGateStatus> AgeGateInteractor::currentStatus() {
    return cachedStatus().value();
}

platform::AnyPublisher<platform::Void> AgeGateInteractor::becameActivePublisher() {
    // The first active state seen is not a return to the foreground, whenever it comes.
    return dependencies_.isActive | platform::filter([](bool active) { return active; }) |
           platform::dropFirst(1) | platform::map([](bool) { return platform::Void{}; });
}

platform::AnyPublisher<AgeGateStatus> AgeGateInteractor::statusPublisher() {
    return cachedStatus() | platform::map([](const std::optional<AgeGateStatus>& status) {
               return status.value_or(AgeGateStatus::unknown());
           }) |
           platform::removeDuplicates();
}

platform::Task<void> AgeGateInteractor::refreshStatus() {
    co_await dependencies_.reloadProfile();
    profileDidChange();
}

platform::Task<std::optional<AgeGateStatus>> AgeGateInteractor::updateBirthday(platform::Date birthday) {
    auto self = shared_from_this();
    if (!dependencies_.storedFields || !dependencies_.storedFields()) throw ProfileCacheEmpty();
    const int age = AgeGateStatusBuilder::age(birthday, platform::Date::now());
    co_await dependencies_.saveBirthday(QZUtility::apiDateOfBirthFormatter().string(birthday));
    Analytics::track(AgeGateAnalytics::dobSet(birthday, age));
    cachedStatus();
    profileDidChange();
    co_return cachedStatus().value();
}

}  // namespace mirevan
