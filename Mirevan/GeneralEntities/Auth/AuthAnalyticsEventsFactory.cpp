#include <Mirevan/GeneralEntities/Auth/AuthAnalyticsEventsFactory.h>

#include <Mirevan/Services/RemoteConfig/RemoteConfigService.h>

namespace mirevan {

AuthAnalyticsEventsFactory::AuthAnalyticsEventsFactory(
    std::shared_ptr<const RemoteConfigService> remoteConfigService)
    : remoteConfigService_(std::move(remoteConfigService)) {}

AnalyticsEvent AuthAnalyticsEventsFactory::welcomeScreenOpenedEvent() const {
    const bool loaded = remoteConfigService_ &&
                        remoteConfigService_->configState() == RemoteConfigService::ConfigState::remote;
    return AnalyticsEvent{"Welcome screen opened", {{"remote config loaded", loaded}}};
}

AnalyticsEvent AuthAnalyticsEventsFactory::pronounSet(QZPronoun pronoun) {
    return AnalyticsEvent{"Pronoun set", {{"pronoun", std::string(technicalString(pronoun))}}};
}

}  // namespace mirevan
