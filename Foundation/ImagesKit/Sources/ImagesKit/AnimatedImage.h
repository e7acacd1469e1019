#pragma once

#include <ImagesKit/AnimatedImageView.h>

#include <UI/Kit/Hosting.h>

namespace mirevan {

enum class ContentMode { fit, fill };

// An AnimatedImageView in the declarative UI: each update sets the content mode, the source (which
// reloads only when it changed) and the state.
struct AnimatedImage {
    Resource imageSource;
    ContentMode contentMode = ContentMode::fit;
    AnimationState state = AnimationState::stop;

    platform::ui::ViewRepresentable body() const;
};

}  // namespace mirevan
