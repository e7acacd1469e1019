#include <Media/LottieAnimationView.h>

#include <UI/Kit/UIWindow.h>

#include <Runtime/Clock.h>

#include <algorithm>
#include <cmath>

namespace platform::media {

namespace {
// Pixels per point when the view is in no window yet.
constexpr double kDefaultScale = 3;
}  // namespace

LottieAnimationView::LottieAnimationView(std::shared_ptr<LottieAnimation> animation, gfx::Rect frame)
    : UIView(frame), animation_(std::move(animation)) {
    isUserInteractionEnabled = false;
    layer().setContentsGravity(ui::ContentsGravity::resize);
}

LottieAnimationView::LottieAnimationView(std::string_view name, const Bundle& bundle, gfx::Rect frame)
    : LottieAnimationView(LottieAnimation::named(name, bundle), frame) {}

LottieAnimationView::~LottieAnimationView() {
    timer_.stop();
    // A completion that waits must hear the end; the view it played on is gone.
    if (auto completion = std::move(completion_)) completion(false);
}

void LottieAnimationView::setAnimation(std::shared_ptr<LottieAnimation> animation) {
    if (playing_) finish(false);
    animation_ = std::move(animation);
    progress_ = 0;
    drawnFrame_ = -1;
    redraw();
}

double LottieAnimationView::currentFrame() const {
    return animation_ ? animation_->frameAtProgress(progress_) : 0;
}

void LottieAnimationView::setCurrentProgress(double progress) {
    if (playing_) finish(false);
    progress_ = std::clamp(progress, 0.0, 1.0);
    redraw();
}

void LottieAnimationView::play(std::function<void(bool finished)> completion) {
    double from = progress_ >= 1 ? 0 : progress_;
    play(from, 1, loopMode, std::move(completion));
}

void LottieAnimationView::play(double fromProgress, double toProgress, LottieLoopMode mode,
                               std::function<void(bool finished)> completion) {
    if (playing_) finish(false);
    from_ = std::clamp(fromProgress, 0.0, 1.0);
    to_ = std::clamp(toProgress, 0.0, 1.0);
    mode_ = mode;
    progress_ = from_;
    completion_ = std::move(completion);
    if (!animation_ || from_ == to_ || animationSpeed <= 0) {
        redraw();
        finish(animation_ != nullptr);
        return;
    }
    playing_ = true;
    startedAt_ = Clock::shared()->uptime();
    redraw();
    timer_.start(1.0 / animation_->frameRate(), [this] { tick(); });
}

void LottieAnimationView::pause() {
    if (playing_) finish(false);
}

void LottieAnimationView::stop() {
    if (playing_) finish(false);
    progress_ = 0;
    redraw();
}

void LottieAnimationView::tick() {
    if (!playing_) return;
    double span = std::abs(to_ - from_);
    double elapsed = (Clock::shared()->uptime() - startedAt_) * animationSpeed;
    double runs = elapsed / animation_->duration() / span;  // how many passes from `from` to `to`
    double direction = to_ > from_ ? 1 : -1;
    bool ended = false;
    switch (mode_) {
        case LottieLoopMode::playOnce:
            ended = runs >= 1;
            progress_ = from_ + direction * span * std::min(runs, 1.0);
            break;
        case LottieLoopMode::loop:
            progress_ = from_ + direction * span * (runs - std::floor(runs));
            break;
        case LottieLoopMode::autoReverse: {
            double phase = std::fmod(runs, 2.0);
            progress_ = from_ + direction * span * (phase <= 1 ? phase : 2 - phase);
            break;
        }
    }
    redraw();
    if (ended) {
        finish(true);
        return;
    }
    timer_.start(1.0 / animation_->frameRate(), [this] { tick(); });
}

void LottieAnimationView::finish(bool finished) {
    playing_ = false;
    timer_.stop();
    if (auto completion = std::move(completion_)) completion(finished);
}

void LottieAnimationView::layoutSubviews() {
    UIView::layoutSubviews();
    redraw();
}

void LottieAnimationView::didMoveToWindow() {
    UIView::didMoveToWindow();
    // Drawn again at the new window's pixel density.
    drawnFrame_ = -1;
    redraw();
}

void LottieAnimationView::redraw() {
    if (!animation_) {
        layer().setContents(std::nullopt);
        return;
    }
    gfx::Size size = bounds().size;
    double frame = std::round(currentFrame());
    if (size == drawnSize_ && frame == drawnFrame_) return;
    drawnSize_ = size;
    drawnFrame_ = frame;
    if (size.width <= 0 || size.height <= 0) {
        layer().setContents(std::nullopt);
        return;
    }
    double scale = window() ? window()->surface().scale() : kDefaultScale;
    layer().setContentsScale(scale);
    layer().setContents(animation_->render(frame, size, scale));
}

}  // namespace platform::media
