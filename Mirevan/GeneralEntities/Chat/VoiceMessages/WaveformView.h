#pragma once

#include <Graphics/Color.h>
#include <UI/Kit/UIGestureRecognizer.h>
#include <UI/Kit/UIView.h>

#include <memory>
#include <vector>

namespace mirevan {

class WaveformView;

// Hears a waveform's seeking drag and taps. Main thread.
class WaveformViewDelegate {
public:
    virtual ~WaveformViewDelegate() = default;
    virtual void waveformViewDidBeginSeeking(WaveformView& view, double progress) = 0;
    virtual void waveformViewDidSeek(WaveformView& view, double progress) = 0;
    virtual void waveformViewDidEndSeeking(WaveformView& view, double progress) = 0;
    virtual void waveformViewDidTap(WaveformView& view) = 0;
};

// A voice message as a row of rounded vertical bars, one per level, with the played share of the width
// opaque and the rest faded; with `minimizeBlankWaves` the unplayed bars also shrink to dots. Bars past
// the width are still made: owners clip. Both recognizers start disabled; owners enable the one they
// need. Main thread.
class WaveformView : public platform::ui::UIView {
public:
    WaveformView(platform::gfx::Color waveColor, std::vector<double> waves, bool minimizeBlankWaves,
                 platform::gfx::Rect frame, double blankWaveAlpha, double waveInterSpacing, double waveWidth);

    std::weak_ptr<WaveformViewDelegate> delegate;

    const std::vector<double>& waves() const { return waves_; }
    // Rebuilds the bars at once unless the levels are equal to the current ones; the alphas follow at
    // the next layout pass or `updateWaveViews()`.
    void setWaves(std::vector<double> waves);

    double progress() const { return progress_; }
    // Owners leave it alone while `isPanGestureActive()` and call `updateWaveViews()` when it changed.
    void setProgress(double progress) { progress_ = progress; }

    // Paints the progress onto the bars: alpha by the played share of each bar and, with
    // `minimizeBlankWaves`, full height only for bars whose left edge lies before the position.
    void updateWaveViews();
    void refreshProgress() { updateWaveViews(); }

    const std::vector<std::shared_ptr<platform::ui::UIView>>& waveViews() const { return waveViews_; }
    const std::shared_ptr<platform::ui::UITapGestureRecognizer>& tapGesture();
    const std::shared_ptr<platform::ui::UIPanGestureRecognizer>& panGesture();
    bool isPanGestureActive() const { return isPanGestureActive_; }

    const platform::gfx::Color& waveColor() const { return waveColor_; }
    double blankWaveAlpha() const { return blankWaveAlpha_; }
    double waveInterSpacing() const { return waveInterSpacing_; }
    double waveWidth() const { return waveWidth_; }
    double minWaveHeight() const { return minWaveHeight_; }
    bool minimizeBlankWaves() const { return minimizeBlankWaves_; }

    void layoutSubviews() override;

private:
    platform::gfx::Rect waveFrame(std::size_t index, double value) const;
    std::shared_ptr<platform::ui::UIView> waveView(std::size_t index);
    void rebuildWaveViews();
    void handlePanGesture(platform::ui::UIPanGestureRecognizer& recognizer);
    void handleTapGesture(platform::ui::UIGestureRecognizer& recognizer);
    double progressAfterPan(platform::ui::UIPanGestureRecognizer& recognizer) const;

    platform::gfx::Color waveColor_;
    double blankWaveAlpha_;
    double waveInterSpacing_;
    double waveWidth_;
    double minWaveHeight_;
    bool minimizeBlankWaves_;
    std::vector<double> waves_;
    double progress_ = 0;
    std::vector<std::shared_ptr<platform::ui::UIView>> waveViews_;
    double initialXOffset_ = 0;
    double initialProgress_ = 0;
    bool isPanGestureActive_ = false;
    std::shared_ptr<platform::ui::UIPanGestureRecognizer> panGesture_;
    std::shared_ptr<platform::ui::UITapGestureRecognizer> tapGesture_;
};

}  // namespace mirevan
