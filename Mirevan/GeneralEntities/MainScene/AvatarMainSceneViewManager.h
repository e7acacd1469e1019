#pragma once

#include <Reactive/AnyPublisher.h>

namespace mirevan {

// The main scene's hold on the avatar's view: whether the avatar is ready to be seen, and whether it
// is paused (while something covers the scene).
class AvatarMainSceneViewManager {
public:
    virtual ~AvatarMainSceneViewManager() = default;

    // The current readiness first, then every change.
    virtual platform::AnyPublisher<bool> isReadyPublisher() const = 0;
    virtual void setPaused(bool paused) = 0;
    virtual bool isPaused() const = 0;
    // Plays the home greeting once the player is ready.
    virtual void playWelcomeGreeting() = 0;
};

}  // namespace mirevan
