#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "SignalTestSupport.h"

namespace platform {
namespace {

using test::recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(SignalTests, HotSignalDeliversOnlyWhileObservedAndEndsOnce) {
    auto [signal, input] = Signal<int, std::string>::pipe();
    input.send(0);
    std::vector<std::string> a, b;
    auto da = signal.observe(recorder<int, std::string>(a));
    signal.observe(recorder<int, std::string>(b));
    input.send(1);
    da->dispose();
    input.send(2);
    input.sendFailed("E");
    input.send(3);
    input.sendCompleted();
    std::vector<std::string> late;
    signal.observe(recorder<int, std::string>(late));
    EXPECT_THAT(a, ElementsAre("1"));
    EXPECT_THAT(b, ElementsAre("1", "2", "failed:E"));
    EXPECT_THAT(late, ElementsAre("interrupted"));
}

TEST(SignalTests, OperatorsOnHotSignals) {
    auto [signal, input] = Signal<int>::pipe();
    std::vector<std::string> log;
    signal.filter([](int v) { return v > 0; })
        .skipRepeats()
        .map([](int v) { return v * 10; })
        .take(3)
        .observe(recorder<int, Never>(log));
    for (int v : {0, 1, 1, -1, 2, 2, 3, 4}) input.send(v);
    EXPECT_THAT(log, ElementsAre("10", "20", "30", "completed"));
}

TEST(SignalTests, TerminationEndsTheSignalsLifetime) {
    auto [signal, input] = Signal<int>::pipe();
    bool ended = false;
    signal.lifetime().observeEnded([&] { ended = true; });
    input.send(1);
    EXPECT_FALSE(ended);
    input.sendInterrupted();
    EXPECT_TRUE(ended);
}

// A signal that ends while its thread is ending (here a thread-local destroyed after the reactive
// layer's own ones; on the main thread, a static at exit) still ends its lifetime.
TEST(SignalTests, ASignalEndingAtThreadExitStillEndsItsLifetime) {
    struct EndsWhenDestroyed {
        Observer<int, Never> input;
        ~EndsWhenDestroyed() { input.sendCompleted(); }
    };
    std::atomic<bool> ended = false;
    std::thread([&ended] {
        static thread_local EndsWhenDestroyed lastToGo;
        auto [signal, input] = Signal<int>::pipe();
        signal.lifetime().observeEnded([&ended] { ended = true; });
        lastToGo.input = input;
        // A delivery that ends a lifetime on this thread after `lastToGo` was made.
        auto [other, otherInput] = Signal<int>::pipe();
        otherInput.sendCompleted();
    }).join();
    EXPECT_TRUE(ended);
}

TEST(DisposableTests, CompositeDisposesAllAndLateAdditionsAtOnce) {
    auto composite = CompositeDisposable::make();
    std::vector<std::string> log;
    *composite += [&] { log.push_back("a"); };
    auto handle = composite->add([&] { log.push_back("removed"); });
    *composite += [&] { log.push_back("b"); };
    handle->dispose();
    composite->dispose();
    composite->dispose();
    *composite += [&] { log.push_back("late"); };
    EXPECT_THAT(log, ElementsAre("a", "b", "late"));
}

TEST(DisposableTests, SerialAndScopedDisposables) {
    std::vector<std::string> log;
    auto serial = SerialDisposable::make();
    serial->setInner(AnyDisposable::make([&] { log.push_back("first"); }));
    serial->setInner(AnyDisposable::make([&] { log.push_back("second"); }));
    {
        ScopedDisposable scoped(serial);
        log.push_back("scope");
    }
    serial->setInner(AnyDisposable::make([&] { log.push_back("third"); }));
    EXPECT_THAT(log, ElementsAre("first", "scope", "second", "third"));
}

TEST(LifetimeTests, EndsWhenItsTokenGoes) {
    std::vector<std::string> log;
    std::optional<Lifetime> lifetime;
    {
        auto [made, token] = Lifetime::make();
        lifetime = made;
        lifetime->observeEnded([&] { log.push_back("ended"); });
        *lifetime += AnyDisposable::make([&] { log.push_back("disposed"); });
        EXPECT_FALSE(lifetime->hasEnded());
    }
    EXPECT_TRUE(lifetime->hasEnded());
    lifetime->observeEnded([&] { log.push_back("after"); });
    EXPECT_THAT(log, ElementsAre("ended", "disposed", "after"));
    EXPECT_TRUE(Lifetime::empty().hasEnded());
}

}  // namespace
}  // namespace platform
