#pragma once

#include <Reactive/AnyPublisher.h>
#include <Reactive/Never.h>

namespace mirevan {

// Tells the input bar whether its ask button should carry an unread badge; repeated equal values are
// removed by the interactor.
class MainSceneChatInputBarAskMirevanInteracting {
public:
    virtual ~MainSceneChatInputBarAskMirevanInteracting() = default;
    virtual platform::AnyPublisher<bool, platform::Never> hasNotificationPublisher() const = 0;
};

}  // namespace mirevan
