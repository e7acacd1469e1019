#include <Mirevan/GeneralEntities/Chat/ChatView/LayoutConfiguration.h>

#include <Mirevan/GeneralEntities/Chat/ChatView/ChatAvatarToggleController.h>

#include <Reactive/CombiningOperators.h>
#include <Reactive/Sink.h>
#include <Reactive/TimingOperators.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <Utilities/PublisherOperators.h>

namespace mirevan::Chat {

LayoutConfiguration::LayoutConfiguration(std::shared_ptr<ChatAvatarToggleController> avatarToggleController,
                                         std::function<void()> onConfigChanged)
    : avatarToggleController_(std::move(avatarToggleController)),
      onConfigChanged_(std::move(onConfigChanged)) {}

void LayoutConfiguration::bind(platform::AnyPublisher<bool> avatarShownInScene) {
    avatarObserving_.reset();
    auto avatarShown = platform::eraseToAnyPublisher(
        std::move(avatarShownInScene) | platform::receiveOn(platform::Scheduler::main()) |
        logicalAnd(avatarToggleController_->isAvatarEnabledPublisher()));
    auto candidate = platform::combineLatest(std::move(avatarShown), preferredLayout.publisher()) |
                     platform::map([](std::tuple<bool, ChatLayoutKind> pair) {
                         return std::get<0>(pair) ? std::get<1>(pair) : ChatLayoutKind::wide;
                     });
    avatarObserving_ = platform::subscribeSink(
        candidate, std::function<void(ChatLayoutKind)>(platform::guard(
                       weak_from_this(), [](LayoutConfiguration& self, ChatLayoutKind layout) {
                           const bool changed = layout != self.layout_;
                           self.layout_ = layout;
                           if (changed && self.onConfigChanged_) self.onConfigChanged_();
                       })));
}

}  // namespace mirevan::Chat
