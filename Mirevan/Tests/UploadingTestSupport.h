#pragma once

#include <BackendTesting/BackendFixture.h>

#include <Backend/ChatBackend.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Networking/ServerAccessTracker.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>

#include <Core/Data.h>
#include <CoreTesting/TemporaryHome.h>
#include <ObjectStore/DatabaseInstance.h>

#include <Runtime/ManualClock.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The test's manual clock, noting the delay of every timer set on it.
class TimerRecordingClock : public platform::Clock {
public:
    explicit TimerRecordingClock(std::shared_ptr<platform::ManualClock> clock) : clock_(std::move(clock)) {}
    double now() const override { return clock_->now(); }
    double uptime() const override { return clock_->uptime(); }
    platform::TimerId schedule(double uptimeDeadline, std::function<void()> fire) override {
        {
            std::lock_guard lock(mutex_);
            delays_.push_back(uptimeDeadline - clock_->uptime());
        }
        return clock_->schedule(uptimeDeadline, std::move(fire));
    }
    void cancel(platform::TimerId id) override { clock_->cancel(id); }

    // Takes the note of a timer set `seconds` ahead, if there is one.
    bool takeTimer(double seconds) {
        std::lock_guard lock(mutex_);
        const auto found = std::find_if(delays_.begin(), delays_.end(),
                                        [&](double delay) { return std::abs(delay - seconds) < 1e-6; });
        if (found == delays_.end()) return false;
        delays_.erase(found);
        return true;
    }

private:
    std::shared_ptr<platform::ManualClock> clock_;
    std::mutex mutex_;
    std::vector<double> delays_;
};

// A sandbox with the default database, the local backend for one signed-in user, and the REST
// client speaking to it. Uploads to one path can be answered by script, per request body.
class UploadingFixture : public BackendFixture {
protected:
    UploadingFixture() : chat(server, TestServiceKeys::backendOptions()) {
        platform::Clock::setShared(timers);
        account = chat.addUser("Alex");
        std::filesystem::create_directories(home.path() / "Documents");
        mirevan::configureDefaultDatabase(home.path() / "Documents");
        storage = std::make_unique<mirevan::QZEntityStorageService>();
        database = platform::db::DatabaseInstance::defaultInstance();
        mirevan::QZHTTPClient::Dependencies dependencies;
        dependencies.session = {[this] { return account.userId; },
                                [this] { return account.authToken; },
                                [] { return std::string("device-1"); },
                                [] {},
                                std::make_shared<mirevan::ServerAccessTracker>(
                                    [](const std::string&, const mirevan::AnalyticsProperties&) {}),
                                std::nullopt};
        dependencies.baseURL = [this] { return *platform::URL::parse(server.apiURL()); };
        client = std::make_shared<mirevan::QZHTTPClient>(dependencies);
    }

    ~UploadingFixture() override { platform::Clock::setShared(clock.shared()); }

    static mirevan::backend::Response failure(int status) {
        return mirevan::backend::Response::text(status, "<html>busy</html>");
    }
    static mirevan::backend::Response answer(const std::string& key, const std::string& link) {
        return mirevan::backend::Response::json(200,
                                                link.empty() ? "{}" : "{\"" + key + "\":\"" + link + "\"}");
    }

    // Answers POST `path`: a body with a script gets its next scripted answer, anything else (and a
    // body whose script ran out) a link naming the body under `linkKey`.
    void scriptUploads(const std::string& path, const std::string& linkKey) {
        server.handlers().on("POST", path, [this, linkKey](const mirevan::backend::Request& request) {
            std::lock_guard lock(scriptMutex);
            ++attempts;
            ++attemptsByBody[request.body];
            auto& queued = script[request.body];
            if (queued.empty()) return answer(linkKey, "https://media.test/" + request.body);
            auto next = queued.front();
            queued.pop_front();
            return next;
        });
    }
    void answerNext(const std::string& body, std::vector<mirevan::backend::Response> answers) {
        std::lock_guard lock(scriptMutex);
        for (auto& each : answers) script[body].push_back(std::move(each));
    }
    int attemptsFor(const std::string& body) {
        std::lock_guard lock(scriptMutex);
        return attemptsByBody[body];
    }

    // The stored message as the main thread reads it now.
    std::shared_ptr<mirevan::QZMessageEntity> message(const std::string& clientID) {
        database->refresh();
        return database->object<mirevan::QZMessageEntity>(clientID);
    }
    bool waitForStatus(const std::string& clientID, std::int64_t status) {
        return waitFor([&] {
            const auto stored = message(clientID);
            return stored && stored->status == status;
        });
    }
    // Stores `message` (and what it links to) from the main thread.
    void store(const std::shared_ptr<mirevan::QZMessageEntity>& entity) {
        database->write([&] { database->add(entity, platform::db::UpdatePolicy::update); });
    }
    // Runs the store's launch step that returns unfinished work to waiting.
    void markUnfinishedProcessesAsFailed() {
        bool done = false;
        storage->markUnfinishedProcessesAsFailed().startWithCompleted([&] { done = true; });
        ASSERT_TRUE(waitFor([&] { return done; }));
    }
    // Waits for a timer `seconds` ahead (a retry) to be set.
    void waitForTimer(double seconds) {
        ASSERT_TRUE(waitFor([&] { return timers->takeTimer(seconds); })) << seconds;
    }
    // Moves the clock to the retry set `seconds` ahead.
    void advanceToRetry(double seconds) {
        waitForTimer(seconds);
        clock->advance(seconds);
    }

    std::shared_ptr<TimerRecordingClock> timers = std::make_shared<TimerRecordingClock>(clock.shared());
    platform::TemporaryHome home;
    mirevan::backend::ChatBackend chat;
    mirevan::backend::ChatAccount account;
    std::unique_ptr<mirevan::QZEntityStorageService> storage;
    std::shared_ptr<platform::db::DatabaseInstance> database;  // the main thread's
    std::shared_ptr<mirevan::QZHTTPClient> client;

    std::mutex scriptMutex;
    std::map<std::string, std::deque<mirevan::backend::Response>> script;
    std::map<std::string, int> attemptsByBody;
    std::atomic<int> attempts{0};
};
