#include <Utilities/AppBackgroundTask.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <Runtime/Sleep.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace mirevan {
namespace {

class RecordingApplication : public BackgroundTaskApplication {
public:
    explicit RecordingApplication(Identifier next) : next_(next) {}

    Identifier beginBackgroundTask(std::function<void()> expirationHandler) override {
        expiration = std::move(expirationHandler);
        return next_;
    }
    void endBackgroundTask(Identifier identifier) override {
        ended.push_back(identifier);
        expiration = nullptr;
    }
    void expire() {
        if (auto handler = expiration) handler();
    }

    std::function<void()> expiration;
    std::vector<Identifier> ended;

private:
    Identifier next_;
};

platform::Task<void> failAfter(double seconds) {
    co_await platform::sleep(seconds);
    throw std::runtime_error("upload failed");
}

platform::Task<void> finishAfter(double seconds, bool* finished) {
    co_await platform::sleep(seconds);
    *finished = true;
}

struct AppBackgroundTaskTest : ::testing::Test {
    void run(double seconds) {
        AppBackgroundTask::run(application, [seconds] { return failAfter(seconds); });
        platform::RunLoop::main()->runUntilIdle();
    }

    platform::ManualClockScope clock;
    std::shared_ptr<RecordingApplication> application = std::make_shared<RecordingApplication>(7);
};

TEST_F(AppBackgroundTaskTest, AFailingOperationEndsTheTaskOnce) {
    run(2);
    EXPECT_TRUE(application->ended.empty());
    clock->advance(2);
    EXPECT_EQ(application->ended, (std::vector<BackgroundTaskApplication::Identifier>{7}));
}

TEST_F(AppBackgroundTaskTest, ExpirationEndsTheTaskAndTheLaterEndDoesNothing) {
    bool finished = false;
    AppBackgroundTask::run(application, [&finished] { return finishAfter(10, &finished); });
    platform::RunLoop::main()->runUntilIdle();
    clock->advance(5);
    application->expire();
    EXPECT_EQ(application->ended.size(), 1u);
    clock->advance(5);
    EXPECT_TRUE(finished);  // not cancelled by the expiration
    EXPECT_EQ(application->ended.size(), 1u);
}

TEST_F(AppBackgroundTaskTest, AnInvalidIdentifierIsNeverEnded) {
    application = std::make_shared<RecordingApplication>(BackgroundTaskApplication::invalid);
    run(1);
    application->expire();
    clock->advance(1);
    EXPECT_TRUE(application->ended.empty());
}

}  // namespace
}  // namespace mirevan
