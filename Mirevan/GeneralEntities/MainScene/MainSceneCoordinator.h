#pragma once

#include <Mirevan/GeneralEntities/Flows/FlowCoordinators.h>
#include <Mirevan/GeneralEntities/Flows/MainSceneModel.h>
#include <Mirevan/Services/APNs/PushNotificationTapHandler.h>

#include <Reactive/ObservableObject.h>
#include <UI/AnyView.h>

#include <functional>
#include <memory>

namespace mirevan {

class APNService;

// The main scene of a session, as far as it is built: the first time it is shown it installs its
// push tap handler, which opens the chat with the bot.
class MainSceneCoordinator : public MainSceneCoordinating,
                             public platform::ObservableObject,
                             public std::enable_shared_from_this<MainSceneCoordinator> {
public:
    // Opens the chat with the bot when a message notification is opened.
    class ApnHandler final : public PushNotificationTapHandler {
    public:
        explicit ApnHandler(std::function<void()> chatOpenBlock) : chatOpenBlock_(std::move(chatOpenBlock)) {}
        void handle(const APNService::NotificationPayload& payload) override;

    private:
        std::function<void()> chatOpenBlock_;
    };

    MainSceneCoordinator(MainSceneModel model, std::shared_ptr<APNService> apnService);

    void setOutput(Output output) override { output_ = std::move(output); }
    platform::ui::AnyView view() override;

    const MainSceneModel& model() const { return model_; }
    const Output& output() const { return output_; }

    // The first appearance installs the tap handler.
    void didAppear();
    void openChat();
    int chatOpenCount() const { return chatOpenCount_; }

private:
    MainSceneModel model_;
    std::shared_ptr<APNService> apnService_;
    Output output_;
    bool shown_ = false;
    int chatOpenCount_ = 0;
};

}  // namespace mirevan
