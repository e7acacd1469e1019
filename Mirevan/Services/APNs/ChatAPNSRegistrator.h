#pragma once

#include <Reactive/AnyPublisher.h>
#include <Reactive/Disposable.h>

#include <memory>

namespace mirevan {
class APNService;
}

namespace mirevan::Chat {

// Asks for notification permission at a moment that makes sense to the user: the first time the
// chat screen has been shown while the conversation holds a message the user wrote. One per chat
// screen; releasing it stops the observation.
class APNSRegistrator : public std::enable_shared_from_this<APNSRegistrator> {
public:
    explicit APNSRegistrator(std::shared_ptr<APNService> apnsService);
    ~APNSRegistrator();

    // `visible`: the screen's visibility, its current value first. Returns the observation, which
    // the chat screen keeps in `observing`.
    platform::DisposablePtr observe(platform::AnyPublisher<bool> visible);

    platform::DisposablePtr observing;

private:
    std::shared_ptr<APNService> apnsService_;
};

}  // namespace mirevan::Chat
