#pragma once

#include <Backend/ChatBackend.h>
#include <Backend/ChatBackendReactions.h>
#include <BackendTesting/BackendFixture.h>
#include <MirevanApi/ApiClientFactory.h>
#include <Networking/ApiClientProtocol.h>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

// Counts the exchanges the wrapped client has finished, answered or failed.
class CountingApiClient final : public mirevan::ApiClientProtocol {
public:
    explicit CountingApiClient(std::shared_ptr<mirevan::ApiClientProtocol> inner)
        : inner_(std::move(inner)) {}

    platform::Task<void> download(std::shared_ptr<const mirevan::ApiRequestBase> request,
                                  platform::URL destination) override {
        return inner_->download(std::move(request), std::move(destination));
    }
    platform::Task<platform::Data> data(std::shared_ptr<const mirevan::ApiRequestBase> request) override {
        return counted(inner_, std::move(request), finished_);
    }
    int finished() const { return finished_->load(); }

private:
    static platform::Task<platform::Data> counted(std::shared_ptr<mirevan::ApiClientProtocol> inner,
                                                  std::shared_ptr<const mirevan::ApiRequestBase> request,
                                                  std::shared_ptr<std::atomic<int>> finished) {
        try {
            auto data = co_await inner->data(std::move(request));
            ++*finished;
            co_return data;
        } catch (...) {
            ++*finished;
            throw;
        }
    }

    std::shared_ptr<mirevan::ApiClientProtocol> inner_;
    std::shared_ptr<std::atomic<int>> finished_ = std::make_shared<std::atomic<int>>(0);
};

// A signed-in user of the local backend and an authorized API client of theirs.
class RestApiFixture : public BackendFixture {
protected:
    RestApiFixture() : chat(server, TestServiceKeys::backendOptions()), account(chat.addUser("Alex")) {
        counter = std::make_shared<CountingApiClient>(factory.makeAuthorizedClient(
            {account.userId,
             [token = account.authToken]() -> platform::Task<std::optional<std::string>> {
                 co_return token;
             }},
            [] {}));
        apiClient = counter;
    }

    mirevan::backend::ChatBackendReactions& backendArea() { return chat.reactions(); }

    std::size_t sends(const std::string& method, const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : server.receivedRequests())
            count += request.method == method && request.path == "/api/mobile/1.5/" + path;
        return count;
    }

    // Waits until the client has had `count` exchanges and has dealt with the last answer.
    void awaitSends(const std::string& method, const std::string& path, std::size_t count) {
        ASSERT_TRUE(waitFor([&] { return counter->finished() >= static_cast<int>(count); }));
        clock->settle();
        EXPECT_EQ(sends(method, path), count);
    }

    // Expects the first send, then each further send exactly `waits[i]` seconds after the one before.
    void expectSendsAfterWaits(const std::string& method, const std::string& path,
                               const std::vector<double>& waits) {
        std::size_t sent = 1;
        awaitSends(method, path, sent);
        for (const double wait : waits) {
            clock->advance(wait - 0.5);
            EXPECT_EQ(sends(method, path), sent) << "before the wait of " << wait << " s had passed";
            clock->advance(0.5);
            awaitSends(method, path, ++sent);
        }
    }

    mirevan::backend::ChatBackend chat;
    mirevan::backend::ChatAccount account;
    mirevan::MirevanApiEnvironment env{"127.0.0.1:" + std::to_string(server.port())};
    mirevan::ApiClientFactory factory{env, "device-1"};
    std::shared_ptr<CountingApiClient> counter;
    std::shared_ptr<mirevan::ApiClientProtocol> apiClient;
};
