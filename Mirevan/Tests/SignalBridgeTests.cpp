#include <Mirevan/Utilities/AttemptDelayProvider.h>
#include <Mirevan/Utilities/CollectionEvent.h>
#include <Mirevan/Utilities/ObjectLayerSignalBridge.h>

#include <Core/ErrorObject.h>
#include <Reactive/MutableProperty.h>
#include <Reactive/Sink.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <string>

namespace mirevan {
namespace {

using Producer = platform::SignalProducer<std::optional<std::string>, AnyError>;

TEST(ObjectLayerSignalBridgeTest, StartsPerSubscriptionAndTurnsAMissingErrorIntoCodeMinusOne) {
    int starts = 0;
    int disposed = 0;
    const Producer failing(
        [&](platform::Observer<std::optional<std::string>, AnyError> observer, platform::Lifetime lifetime) {
            ++starts;
            lifetime += platform::AnyDisposable::make([&] { ++disposed; });
            observer.send(std::optional<std::string>("value"));
            observer.sendFailed(nullptr);
        });
    const auto publisher = asProducer(failing);
    EXPECT_EQ(starts, 0);

    std::vector<std::optional<std::string>> values;
    std::optional<long long> code;
    auto cancellable = publisher | platform::sink([&](std::optional<std::string> v) { values.push_back(v); },
                                                  [&](platform::Completion<AnyError> completion) {
                                                      try {
                                                          std::rethrow_exception(completion.error());
                                                      } catch (const platform::ErrorObject& error) {
                                                          code = error.code();
                                                      }
                                                  });
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(values, std::vector<std::optional<std::string>>{"value"});
    EXPECT_EQ(code, -1);

    const Producer endless([&](auto, platform::Lifetime lifetime) {
        lifetime += platform::AnyDisposable::make([&] { ++disposed; });
    });
    const int before = disposed;
    auto running = asProducer(endless) | platform::sink([](auto) {});
    running.cancel();
    EXPECT_EQ(disposed, before + 1);
}

TEST(AttemptDelayProviderTest, Pauses) {
    const FibonacciDelayProvider fibonacci;
    const double expected[] = {0, 0.3, 0.6, 0.9, 1.5, 2.4, 3.9};
    for (int n = 0; n < 7; ++n) EXPECT_NEAR(fibonacci.delay(n), expected[n], 1e-9) << n;
    EXPECT_EQ(fibonacci.delay(-2), 0);
    const LinearDelayProvider linear(2);
    EXPECT_EQ(linear.delay(0), 0);
    EXPECT_EQ(linear.delay(2), 4);
    EXPECT_EQ(ConstantDelayProvider(5).delay(0), 0);
    EXPECT_EQ(ConstantDelayProvider(5).delay(3), 5);
}

TEST(AttemptRetryTest, WaitsForThePauseAndTheConditionAndGivesUpAtTheLimit) {
    platform::ManualClockScope clock;
    std::vector<double> startedAt;
    const platform::SignalProducer<platform::Never, std::string> failing(
        [&](platform::Observer<platform::Never, std::string> observer, platform::Lifetime) {
            startedAt.push_back(clock->uptime());
            observer.sendFailed("no");
        });
    platform::MutableProperty<bool> allowed(false);
    bool limitReached = false;
    auto disposable = retry(failing, 2, std::make_shared<LinearDelayProvider>(2),
                            platform::Property<bool>(allowed), platform::Scheduler::main())
                          .startWithFailed([&](std::exception_ptr error) {
                              try {
                                  std::rethrow_exception(error);
                              } catch (const AttemptLimitError&) {
                                  limitReached = true;
                              }
                          });
    clock->advance(5);
    EXPECT_TRUE(startedAt.empty());
    allowed.setValue(true);
    clock->advance(5);
    EXPECT_EQ(startedAt, (std::vector<double>{5, 7}));
    EXPECT_TRUE(limitReached);
}

TEST(CollectionEventTest, ItemsOfEitherCase) {
    const Database::CollectionEvent<int> initial = Database::CollectionInitial<int>{{1, 2}};
    const Database::CollectionEvent<int> update = Database::CollectionUpdate<int>{{3}, {0}, {}, {1}};
    EXPECT_EQ(Database::items(initial), (std::vector<int>{1, 2}));
    EXPECT_EQ(Database::items(update), std::vector<int>{3});
}

}  // namespace
}  // namespace mirevan
