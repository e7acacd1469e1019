#include <Core/Date.h>

#include <Runtime/Clock.h>

#include <gtest/gtest.h>

using platform::Date;

namespace {

class FixedClock : public platform::Clock {
public:
    explicit FixedClock(double now) : now_(now) {}
    double now() const override { return now_; }
    double uptime() const override { return 0; }
    platform::TimerId schedule(double, std::function<void()>) override { return 1; }
    void cancel(platform::TimerId) override {}

private:
    double now_;
};

}  // namespace

TEST(DateTests, ConvertsBetweenTheTwoEpochs) {
    Date date = Date::fromTimeIntervalSinceReferenceDate(0);
    EXPECT_EQ(date.timeIntervalSince1970(), 978307200.0);
    EXPECT_EQ(Date(978307200.5).timeIntervalSinceReferenceDate(), 0.5);
    EXPECT_EQ((date + 10) - date, 10);
    EXPECT_LT(date, date + 0.001);
}

TEST(DateTests, NowReadsTheSharedClock) {
    auto previous = platform::Clock::shared();
    platform::Clock::setShared(std::make_shared<FixedClock>(1'700'000'000.25));
    EXPECT_EQ(Date::now().timeIntervalSince1970(), 1'700'000'000.25);
    EXPECT_EQ(Date(1'700'000'010.25).timeIntervalSinceNow(), 10);
    platform::Clock::setShared(previous);
}
