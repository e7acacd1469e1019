#pragma once

#include <Mirevan/GeneralEntities/AppCoordinator/AppCoordinatorElementsFactory.h>
#include <Mirevan/Services/Users/UsersInteracting.h>

#include <Reactive/CurrentValueSubject.h>
#include <Runtime/Task.h>
#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/UI.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Flows that record what the root coordinator asks of them, and show one text each.
struct FakeAuthFlow final : mirevan::AuthCoordinating {
    void setOutput(Output value) override { output = std::move(value); }
    void signInWithOnetimeToken(const std::string& token) override { tokens.push_back(token); }
    platform::ui::AnyView view() override { return platform::ui::Text("auth flow"); }

    Output output;
    std::vector<std::string> tokens;
};

struct FakeSessionFlow final : mirevan::SessionCoordinating {
    explicit FakeSessionFlow(mirevan::UserAuthInfo info) : info(std::move(info)) {}
    platform::Task<void> onStart() override {
        ++starts;
        co_return;
    }
    void setOutput(Output value) override { output = std::move(value); }
    platform::ui::AnyView view() override { return platform::ui::Text("session of " + info.userId); }

    mirevan::UserAuthInfo info;
    Output output;
    int starts = 0;
};

struct FakeAppElements final : mirevan::AppCoordinatorElementsFactory {
    std::shared_ptr<mirevan::AuthCoordinating> makeAuthCoordinator() override {
        auths.push_back(std::make_shared<FakeAuthFlow>());
        return auths.back();
    }
    std::shared_ptr<mirevan::SessionCoordinating> makeSessionCoordinator(
        const mirevan::UserAuthInfo& info) override {
        sessions.push_back(std::make_shared<FakeSessionFlow>(info));
        return sessions.back();
    }
    platform::ui::AnyView makeSendMailView(const mirevan::MailModel& model,
                                           std::function<void()> onFinish) override {
        return platform::ui::Button("mail " + model.subject, std::move(onFinish));
    }
    platform::ui::AnyView makeBrowserView(const platform::URL& url,
                                          std::function<void()> onDismiss) override {
        return platform::ui::Button("page " + url.absoluteString(), std::move(onDismiss));
    }
    std::shared_ptr<platform::ui::UIViewController> makeDevSettingsScreen() override {
        return std::make_shared<platform::ui::UIViewController>();
    }

    std::vector<std::shared_ptr<FakeAuthFlow>> auths;
    std::vector<std::shared_ptr<FakeSessionFlow>> sessions;
};

// A signed-in user that signing out removes, as the identity does.
struct FakeUsers final : mirevan::UsersInteracting {
    std::optional<std::string> userId() const override { return id.value(); }
    platform::AnyPublisher<std::optional<std::string>, platform::Never> userIdPublisher() const override {
        return platform::AnyPublisher<std::optional<std::string>, platform::Never>(id);
    }
    void logout() override {
        ++logouts;
        id.send(std::nullopt);
        if (onLogout) onLogout();
    }

    // What the missing user id sets off (the session finishing).
    std::function<void()> onLogout;
    platform::CurrentValueSubject<std::optional<std::string>, platform::Never> id{std::nullopt};
    int logouts = 0;
};
