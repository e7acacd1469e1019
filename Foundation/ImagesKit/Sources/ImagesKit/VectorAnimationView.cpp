#include <ImagesKit/VectorAnimationView.h>

#include <Core/Cache.h>

namespace mirevan {

using platform::media::LottieAnimation;

namespace {

// The animations read from paths and bundles, by where they came from.
platform::Cache<std::string, std::shared_ptr<LottieAnimation>>& sharedAnimations() {
    static auto* cache = [] {
        auto* made = new platform::Cache<std::string, std::shared_ptr<LottieAnimation>>;
        made->setCountLimit(100);
        return made;
    }();
    return *cache;
}

}  // namespace

std::shared_ptr<LottieAnimation> VectorAnimationView::load(const Resource& source, bool useCache) {
    try {
        return loadOrThrow(source, useCache);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<LottieAnimation> VectorAnimationView::loadOrThrow(const Resource& source, bool useCache) {
    if (const auto* bytes = std::get_if<Resource::Bytes>(&source.source()))
        return LottieAnimation::fromData(bytes->data.bytes());
    auto url = source.url();
    if (!url) return nullptr;
    const std::string key = url->filePath().string();
    if (useCache) {
        if (auto cached = sharedAnimations().object(key)) return *cached;
    }
    auto animation = LottieAnimation::load(url->filePath());
    if (useCache && animation) sharedAnimations().setObject(animation, key);
    return animation;
}

std::shared_ptr<VectorAnimationView::Container> VectorAnimationView::makeView() const {
    auto view = std::make_shared<Container>();
    view->content().loopMode = loopMode;
    view->content().setContentMode(contentMode == ContentMode::fill
                                       ? platform::ui::UIViewContentMode::scaleAspectFill
                                       : platform::ui::UIViewContentMode::scaleAspectFit);
    return view;
}

void VectorAnimationView::update(Container& view) const {
    auto& coordinator = view.coordinator;
    auto& player = view.content();
    if (coordinator.animationSource != animationSource) {
        coordinator.animationSource = animationSource;
        coordinator.animationState.reset();
        player.setAnimation(load(animationSource, useCache));
    }
    const bool honoured = coordinator.animationState == state &&
                          player.isAnimationPlaying() == (state == AnimationState::playing);
    if (honoured) return;
    coordinator.animationState = state;
    switch (state) {
        case AnimationState::playing:
            player.play([completion = completion](bool finished) {
                if (completion) completion(finished);
            });
            break;
        case AnimationState::pause:
            player.pause();
            break;
        case AnimationState::stop:
            player.stop();
            break;
    }
}

platform::ui::ViewRepresentable VectorAnimationView::body() const {
    const VectorAnimationView description = *this;
    return platform::ui::ViewRepresentable(
        [description] { return description.makeView(); },
        [description](platform::ui::UIView& view) { description.update(static_cast<Container&>(view)); });
}

}  // namespace mirevan
