#include <Mirevan/GeneralEntities/Chat/VoiceMessages/WaveformView.h>

#include <UI/Kit/CALayer.h>

#include <algorithm>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {
double clampedLevel(double level) {
    return std::clamp(level, 0.0, 1.0);
}

// The view owns its recognizers, so a recognizer's view is its waveform whenever it fires.
WaveformView* waveformOf(ui::UIGestureRecognizer& recognizer) {
    return dynamic_cast<WaveformView*>(recognizer.view());
}
}  // namespace

WaveformView::WaveformView(gfx::Color waveColor, std::vector<double> waves, bool minimizeBlankWaves,
                           gfx::Rect frame, double blankWaveAlpha, double waveInterSpacing, double waveWidth)
    : UIView(frame),
      waveColor_(waveColor),
      blankWaveAlpha_(blankWaveAlpha),
      waveInterSpacing_(waveInterSpacing),
      waveWidth_(waveWidth),
      minWaveHeight_(waveWidth + 2),
      minimizeBlankWaves_(minimizeBlankWaves),
      waves_(std::move(waves)) {
    addGestureRecognizer(panGesture());
    addGestureRecognizer(tapGesture());
    panGesture_->setEnabled(false);
    tapGesture_->setEnabled(false);
}

const std::shared_ptr<ui::UITapGestureRecognizer>& WaveformView::tapGesture() {
    if (!tapGesture_)
        tapGesture_ = std::make_shared<ui::UITapGestureRecognizer>([](ui::UIGestureRecognizer& recognizer) {
            if (auto* view = waveformOf(recognizer)) view->handleTapGesture(recognizer);
        });
    return tapGesture_;
}

const std::shared_ptr<ui::UIPanGestureRecognizer>& WaveformView::panGesture() {
    if (!panGesture_)
        panGesture_ = std::make_shared<ui::UIPanGestureRecognizer>([](ui::UIGestureRecognizer& recognizer) {
            if (auto* view = waveformOf(recognizer))
                view->handlePanGesture(static_cast<ui::UIPanGestureRecognizer&>(recognizer));
        });
    return panGesture_;
}

void WaveformView::setWaves(std::vector<double> waves) {
    if (waves == waves_) return;
    waves_ = std::move(waves);
    rebuildWaveViews();
}

gfx::Rect WaveformView::waveFrame(std::size_t index, double value) const {
    const auto size = bounds().size;
    const double x = double(index) * (waveWidth_ + waveInterSpacing_);
    double height = minWaveHeight_;
    // A bar counts as played once its left edge lies before the position, so bar 0 rises as soon as
    // anything is played.
    if (!minimizeBlankWaves_ || x < size.width * progress_)
        height += clampedLevel(value) * (size.height - minWaveHeight_);
    return {x, (size.height - height) / 2, waveWidth_, height};
}

std::shared_ptr<ui::UIView> WaveformView::waveView(std::size_t index) {
    const bool exists = index < waveViews_.size();
    if (index >= waves_.size()) {
        if (exists) waveViews_[index]->removeFromSuperview();
        return nullptr;
    }
    if (exists) {
        waveViews_[index]->setFrame(waveFrame(index, waves_[index]));
        return waveViews_[index];
    }
    auto bar = std::make_shared<ui::UIView>(waveFrame(index, waves_[index]));
    bar->setBackgroundColor(waveColor_);
    bar->setClipsToBounds(true);
    bar->layer().setCornerRadius(waveWidth_ / 2);
    addSubview(bar);
    return bar;
}

void WaveformView::rebuildWaveViews() {
    const std::size_t count = std::max(waves_.size(), waveViews_.size());
    std::vector<std::shared_ptr<ui::UIView>> kept;
    kept.reserve(waves_.size());
    for (std::size_t i = 0; i < count; ++i)
        if (auto bar = waveView(i)) kept.push_back(std::move(bar));
    waveViews_ = std::move(kept);
}

void WaveformView::updateWaveViews() {
    const auto size = bounds().size;
    const gfx::Rect played{0, 0, size.width * progress_, size.height};
    for (std::size_t i = 0; i < waveViews_.size(); ++i) {
        auto& bar = *waveViews_[i];
        const auto frame = bar.frame();
        const double covered = frame.width() > 0 ? played.intersection(frame).width() / frame.width() : 0;
        bar.setAlpha(blankWaveAlpha_ + covered * (1 - blankWaveAlpha_));
        if (minimizeBlankWaves_) bar.setFrame(waveFrame(i, i < waves_.size() ? waves_[i] : 0));
    }
}

void WaveformView::layoutSubviews() {
    UIView::layoutSubviews();
    rebuildWaveViews();
    updateWaveViews();
}

double WaveformView::progressAfterPan(ui::UIPanGestureRecognizer& recognizer) const {
    const double width = bounds().width();
    if (width <= 0) return progress_;
    const double moved = recognizer.translation(this).x - initialXOffset_;
    return std::max(std::min(initialProgress_ + moved / width, 1.0), 0.0);
}

void WaveformView::handlePanGesture(ui::UIPanGestureRecognizer& recognizer) {
    using State = ui::UIGestureRecognizer::State;
    const auto delegate = this->delegate.lock();
    switch (recognizer.state()) {
        case State::began:
            isPanGestureActive_ = true;
            initialXOffset_ = recognizer.translation(this).x;
            initialProgress_ = progress_;
            if (delegate) delegate->waveformViewDidBeginSeeking(*this, progress_);
            break;
        case State::changed: {
            const double progress = progressAfterPan(recognizer);
            if (progress != progress_) {
                progress_ = progress;
                updateWaveViews();
            }
            if (delegate) delegate->waveformViewDidSeek(*this, progress_);
            break;
        }
        case State::ended:
            isPanGestureActive_ = false;
            progress_ = progressAfterPan(recognizer);
            updateWaveViews();
            if (delegate) delegate->waveformViewDidEndSeeking(*this, progress_);
            break;
        case State::cancelled:
        case State::failed:
            isPanGestureActive_ = false;
            break;
        case State::possible:
            break;
    }
}

void WaveformView::handleTapGesture(ui::UIGestureRecognizer& recognizer) {
    if (recognizer.state() != ui::UIGestureRecognizer::State::ended) return;
    if (const auto delegate = this->delegate.lock()) delegate->waveformViewDidTap(*this);
}

}  // namespace mirevan
