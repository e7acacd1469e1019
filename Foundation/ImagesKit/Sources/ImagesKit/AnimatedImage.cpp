#include <ImagesKit/AnimatedImage.h>

namespace mirevan {

platform::ui::ViewRepresentable AnimatedImage::body() const {
    const auto source = imageSource;
    const auto mode = contentMode;
    const auto playState = state;
    return platform::ui::ViewRepresentable(
        [] { return std::make_shared<AnimatedImageView>(); },
        [source, mode, playState](platform::ui::UIView& view) {
            auto& animated = static_cast<AnimatedImageView&>(view);
            animated.setContentMode(mode == ContentMode::fill
                                        ? platform::ui::UIViewContentMode::scaleAspectFill
                                        : platform::ui::UIViewContentMode::scaleAspectFit);
            animated.setImageSource(source);
            animated.setState(playState);
        });
}

}  // namespace mirevan
