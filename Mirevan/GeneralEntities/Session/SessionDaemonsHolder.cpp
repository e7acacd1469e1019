#include <Mirevan/GeneralEntities/Session/SessionDaemonsHolder.h>

#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Services/Session/QZSessionService.h>
#include <Mirevan/Services/Session/QZSettingsService.h>

#include <Utilities/AsyncIteration.h>
#include <Utilities/Publisher+Async/SingleValue.h>
#include <Utilities/SideEffectPublisher.h>

#include <Reactive/MapOperators.h>
#include <Runtime/DispatchQueue.h>

namespace mirevan {

namespace {

using DaemonPtr = std::shared_ptr<SessionDaemon>;

platform::Task<DaemonPtr> buildDaemon(std::function<bool()> isAvailable,
                                      SessionDaemonsHolder::Factory factory) {
    // The availability and settings services and the session's shared services are main-thread
    // objects; the builds still run side by side, each in its own task.
    co_await platform::switchTo(platform::DispatchQueue::main());
    if (!isAvailable()) co_return nullptr;
    DaemonPtr daemon = factory ? factory() : nullptr;
    if (!daemon) co_return nullptr;
    co_await daemon->start();
    co_return daemon;
}

SessionDaemonsHolder::DaemonBuilder builder(std::function<bool()> isAvailable,
                                            SessionDaemonsHolder::Factory factory) {
    return {[isAvailable = std::move(isAvailable), factory = std::move(factory)] {
        return buildDaemon(isAvailable, factory);
    }};
}

// The session's state from its producer: started while the publisher is subscribed, disposed when
// the subscription ends.
platform::AnyPublisher<QZSessionState> sessionStates(std::shared_ptr<QZSessionService> sessionService) {
    using Effect = Publishers::SideEffect<QZSessionState, platform::Never>;
    return Effect::erasedPublisher(
        [sessionService](Effect::Observer observer, std::shared_ptr<Effect::Lifetime> lifetime) {
            auto observation = sessionService->stateProducer().start(
                [observer](const platform::Event<QZSessionState, platform::Never>& event) {
                    if (event.isValue())
                        observer.sendNext(event.get());
                    else
                        observer.sendCompleted();
                });
            lifetime->setOnCancel([observation] { observation->dispose(); });
        });
}

platform::Task<void> awaitStarted(std::shared_ptr<QZSessionService> sessionService) {
    auto started = sessionStates(std::move(sessionService)) |
                   platform::filter([](QZSessionState state) { return state == QZSessionState::started; });
    co_await singleValue(std::move(started));
}

}  // namespace

SessionDaemonsHolder::SessionDaemonsHolder(std::shared_ptr<QZSessionService> sessionService,
                                           std::vector<DaemonBuilder> daemonBuilders)
    : sessionService_(std::move(sessionService)), daemonBuilders_(std::move(daemonBuilders)) {}

std::vector<SessionDaemonsHolder::DaemonBuilder> SessionDaemonsHolder::makeDaemonBuilders(
    std::shared_ptr<const FeatureAvailabilityService> featureAvailability,
    std::shared_ptr<const QZSettingsService> settings, Factories factories) {
    auto feature = [featureAvailability](AppFeature appFeature) {
        return std::function<bool()>(
            [featureAvailability, appFeature] { return featureAvailability->isAvailable(appFeature); });
    };
    return {
        builder(feature(AppFeature::advancedAI), std::move(factories.advancedAI)),
        builder(feature(AppFeature::memory), std::move(factories.memoryRemoteEvents)),
        builder([settings] { return settings->isPersonalityCardsEnabled; },
                std::move(factories.personalityCards)),
        builder(feature(AppFeature::quests), std::move(factories.quests)),
        builder([settings] { return settings->isWheelOfFortuneEnabled; },
                std::move(factories.wheelOfFortuneAutoreload)),
        builder(feature(AppFeature::diaryRedesign), std::move(factories.diary)),
    };
}

platform::Task<void> SessionDaemonsHolder::run() {
    // The run keeps the holder until it ends, whoever else lets go of it.
    auto self = shared_from_this();
    try {
        auto started = awaitStarted(sessionService_);
        co_await std::move(started);
    } catch (const std::exception&) {
        // A state stream that ends without "started" lets the run go on; a cancellation stops below.
    }
    if (platform::isCancelled()) co_return;
    std::function<platform::Task<DaemonPtr>(DaemonBuilder)> build = [](DaemonBuilder daemonBuilder) {
        return daemonBuilder.build();
    };
    auto building = concurrentMap<DaemonPtr, DaemonBuilder>(daemonBuilders_, std::move(build));
    auto built = co_await std::move(building);
    std::vector<DaemonPtr> kept;
    for (auto& daemon : built)
        if (daemon) kept.push_back(std::move(daemon));
    daemons_ = std::move(kept);
}

}  // namespace mirevan
