#pragma once

#include <Mirevan/Utilities/QZPronoun.h>

#include <Analytics/AnalyticsEvent.h>

#include <memory>

namespace mirevan {

class RemoteConfigService;

// Builds the welcome screen's "opened" event.
class WelcomeScreenAnalyticsFactory {
public:
    virtual ~WelcomeScreenAnalyticsFactory() = default;
    virtual AnalyticsEvent welcomeScreenOpenedEvent() const = 0;
};

// The signed-out flow's events that carry more than a name.
class AuthAnalyticsEventsFactory final : public WelcomeScreenAnalyticsFactory {
public:
    explicit AuthAnalyticsEventsFactory(std::shared_ptr<const RemoteConfigService> remoteConfigService);

    // "Welcome screen opened"; "remote config loaded" is true only while the remote values are in use
    // (not while they load, nor after a fall-back to the defaults).
    AnalyticsEvent welcomeScreenOpenedEvent() const override;
    // "Pronoun set" with the pronoun's technical string.
    static AnalyticsEvent pronounSet(QZPronoun pronoun);

private:
    std::shared_ptr<const RemoteConfigService> remoteConfigService_;
};

}  // namespace mirevan
