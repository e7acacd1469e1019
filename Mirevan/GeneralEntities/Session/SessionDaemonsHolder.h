#pragma once

#include <Mirevan/GeneralEntities/Session/SessionDaemon.h>

#include <Runtime/Task.h>

#include <functional>
#include <memory>
#include <vector>

namespace mirevan {

class FeatureAvailabilityService;
class QZSessionService;
class QZSettingsService;

// Waits until the chat session has started, then builds and starts, all at once, every daemon whose
// feature is available or whose setting is on, and keeps them for as long as it lives.
class SessionDaemonsHolder : public std::enable_shared_from_this<SessionDaemonsHolder> {
public:
    struct DaemonBuilder {
        // The started daemon, or none when its feature is not available.
        std::function<platform::Task<std::shared_ptr<SessionDaemon>>()> build;
    };

    using Factory = std::function<std::shared_ptr<SessionDaemon>()>;
    // One factory per daemon, in the order the daemons are built and kept.
    struct Factories {
        Factory advancedAI;
        Factory memoryRemoteEvents;
        Factory personalityCards;
        Factory quests;
        Factory wheelOfFortuneAutoreload;
        Factory diary;
    };

    SessionDaemonsHolder(std::shared_ptr<QZSessionService> sessionService,
                         std::vector<DaemonBuilder> daemonBuilders);

    static std::vector<DaemonBuilder> makeDaemonBuilders(
        std::shared_ptr<const FeatureAvailabilityService> featureAvailability,
        std::shared_ptr<const QZSettingsService> settings, Factories factories);

    // Waits for the session's start (a session already started counts), then builds. A cancelled run
    // builds nothing. Never fails.
    platform::Task<void> run();

    const std::vector<std::shared_ptr<SessionDaemon>>& daemons() const { return daemons_; }

private:
    std::shared_ptr<QZSessionService> sessionService_;
    std::vector<DaemonBuilder> daemonBuilders_;
    std::vector<std::shared_ptr<SessionDaemon>> daemons_;
};

}  // namespace mirevan
