#include <Mirevan/GeneralEntities/MainScene/MainSceneCoordinator.h>

#include <Mirevan/Services/APNs/APNService.h>
#include <Mirevan/Services/APNs/APNServiceHandler.h>

#include <Logger/Logger.h>
#include <Runtime/Guard.h>
#include <UI/Lifecycle.h>
#include <UI/Modifiers.h>
#include <UI/Stacks.h>
#include <UI/Text.h>

namespace mirevan {

void MainSceneCoordinator::ApnHandler::handle(const APNService::NotificationPayload& payload) {
    switch (payload.kind) {
        case APNService::NotificationPayload::Kind::message:
            if (chatOpenBlock_) chatOpenBlock_();
            break;
    }
}

MainSceneCoordinator::MainSceneCoordinator(MainSceneModel model, std::shared_ptr<APNService> apnService)
    : model_(std::move(model)), apnService_(std::move(apnService)) {}

void MainSceneCoordinator::didAppear() {
    if (std::exchange(shown_, true) || !apnService_) return;
    apnService_->handler()->setTapHandler(
        std::make_shared<ApnHandler>(platform::guard(weak_from_this(), &MainSceneCoordinator::openChat)));
}

void MainSceneCoordinator::openChat() {
    ++chatOpenCount_;
    LogInfo("Open the chat " + model_.chatId, LogCategoryFlag::navigation);
}

platform::ui::AnyView MainSceneCoordinator::view() {
    using namespace platform::ui;
    auto self = shared_from_this();
    return VStack({Text("Chat")}) | accessibilityIdentifier("MainScene") |
           onAppear([self] { self->didAppear(); });
}

}  // namespace mirevan
