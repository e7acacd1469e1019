#pragma once

#include <Media/LottieAnimation.h>

#include <UI/Kit/UIView.h>
#include <UI/MainTimer.h>

#include <functional>
#include <memory>
#include <string_view>

namespace platform::media {

// How a playing animation goes on at its end.
enum class LottieLoopMode { playOnce, loop, autoReverse };

// An object-layer view showing a Lottie animation, fitted into its bounds (aspect fit, centred) and
// played on the platform clock. Before it plays it shows the first frame; once it ends it stays on
// the last one.
class LottieAnimationView : public ui::UIView {
public:
    explicit LottieAnimationView(std::shared_ptr<LottieAnimation> animation = nullptr, gfx::Rect frame = {});
    // The animation named `name` in `bundle` (see `LottieAnimation::named`); empty when missing.
    LottieAnimationView(std::string_view name, const Bundle& bundle, gfx::Rect frame = {});
    ~LottieAnimationView() override;

    const std::shared_ptr<LottieAnimation>& animation() const { return animation_; }
    // Stops a running play (its completion hears `false`) and shows the new animation's first frame.
    void setAnimation(std::shared_ptr<LottieAnimation> animation);

    LottieLoopMode loopMode = LottieLoopMode::playOnce;
    double animationSpeed = 1;

    // Plays from the current progress (from the start when at the end) to the end, in `loopMode`.
    // `completion` runs once: true when a play-once run reached its end, false when the play was
    // stopped, paused, replaced or the view went away.
    void play(std::function<void(bool finished)> completion = {});
    void play(double fromProgress, double toProgress, LottieLoopMode mode,
              std::function<void(bool finished)> completion = {});
    // Holds the current frame.
    void pause();
    // Back to the first frame.
    void stop();
    bool isAnimationPlaying() const { return playing_; }

    double currentProgress() const { return progress_; }
    void setCurrentProgress(double progress);
    double currentFrame() const;

    void layoutSubviews() override;
    void didMoveToWindow() override;

private:
    void tick();
    void finish(bool finished);
    void redraw();

    std::shared_ptr<LottieAnimation> animation_;
    double progress_ = 0;
    bool playing_ = false;
    double from_ = 0, to_ = 1;
    LottieLoopMode mode_ = LottieLoopMode::playOnce;
    double startedAt_ = 0;
    std::function<void(bool)> completion_;
    ui::MainTimer timer_;
    gfx::Size drawnSize_;
    double drawnFrame_ = -1;
};

}  // namespace platform::media
