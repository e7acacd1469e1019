#pragma once

namespace mirevan {

// The play state callers set on animated images and vector animations.
enum class AnimationState { playing, pause, stop };

}  // namespace mirevan
