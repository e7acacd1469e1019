#pragma once

#include <ImagesKit/AnimatedImage.h>
#include <ImagesKit/AnimationState.h>
#include <ImagesKit/BridgeContainerView.h>

#include <CommonTypes/Resource.h>
#include <Media/LottieAnimationView.h>
#include <UI/Kit/Hosting.h>

#include <functional>
#include <optional>

namespace mirevan {

// A vector animation in the declarative UI. Its coordinator remembers the installed source and the
// applied state, so an update with the same source neither reloads nor restarts, and a state the
// player already honours issues no call. Loop mode and content mode are set when the view is made.
struct VectorAnimationView {
    struct AnimationCoordinator {
        std::optional<Resource> animationSource;
        std::optional<AnimationState> animationState;
    };

    // The view the declarative bridge makes: the player in a container, with its coordinator.
    class Container : public BridgeContainerView<platform::media::LottieAnimationView> {
    public:
        using BridgeContainerView::BridgeContainerView;
        AnimationCoordinator coordinator;
    };

    Resource animationSource;
    AnimationState state = AnimationState::stop;
    platform::media::LottieLoopMode loopMode = platform::media::LottieLoopMode::playOnce;
    ContentMode contentMode = ContentMode::fit;
    // Animations from paths and bundles are parsed once per process and shared.
    bool useCache = true;
    std::function<void(bool finished)> completion;

    std::shared_ptr<Container> makeView() const;
    void update(Container& view) const;

    platform::ui::ViewRepresentable body() const;

    // The animation of a source: none for an unreadable file, a missing bundle animation or bad bytes.
    static std::shared_ptr<platform::media::LottieAnimation> load(const Resource& source, bool useCache);

private:
    static std::shared_ptr<platform::media::LottieAnimation> loadOrThrow(const Resource& source,
                                                                         bool useCache);
};

}  // namespace mirevan
