#include <Mirevan/Services/Application/AppStateObserver.h>

#include <Reactive/Sink.h>

#include <gtest/gtest.h>

#include <vector>

using mirevan::AppStateObserver;

TEST(AppStateObserverTests, TheBackgroundSignalSendsOnlyChangesOfTheBackgroundFlag) {
    AppStateObserver observer;
    EXPECT_EQ(observer.state.value(), AppStateObserver::State::inactive);
    EXPECT_FALSE(observer.isInBackground());

    observer.appDidBecomeActive();
    std::vector<bool> flags;
    auto subscription =
        observer.appInBackgroundSignal().startWithValues([&](bool flag) { flags.push_back(flag); });
    observer.appWillResignActive();
    observer.appDidEnterBackground();
    observer.appDidEnterBackground();
    EXPECT_TRUE(observer.isInBackground());
    observer.appWillResignActive();
    observer.appDidBecomeActive();

    EXPECT_EQ(flags, (std::vector<bool>{false, true, false}));
    subscription->dispose();
}

TEST(AppStateObserverTests, FeedsTheAppStateOfThePackagesWithEverySetState) {
    AppStateObserver observer;
    std::vector<mirevan::AppState> states;
    auto subscription = observer.appStatePublisher() |
                        platform::sink([&](mirevan::AppState state) { states.push_back(state); });
    observer.appDidBecomeActive();
    observer.appDidBecomeActive();
    observer.appDidEnterBackground();
    observer.appWillTerminate();

    using mirevan::AppState;
    EXPECT_EQ(states, (std::vector<AppState>{AppState::inactive, AppState::active, AppState::active,
                                             AppState::background, AppState::background}));
    EXPECT_EQ(AppStateObserver::stateFromRawValue(4), std::nullopt);
}
