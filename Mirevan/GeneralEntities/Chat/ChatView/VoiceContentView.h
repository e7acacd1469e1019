#pragma once

#include <Mirevan/GeneralEntities/Chat/VoiceMessages/WaveformView.h>

#include <UI/Kit/UIControls.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {
class SpinnerView;
class VoiceMessageDownloading;
class VoiceMessagePlaying;
}  // namespace mirevan

namespace mirevan::Chat::DialogMessage {

// The inside of a voice bubble: a round action button (download, cancel, play, pause), the waveform
// with the played part, which a drag seeks when allowed, and the time left. Its look follows the
// last view model its host gave; only the end of a seeking drag reaches the player by itself.
// Main thread only.
class VoiceContentView final : public platform::ui::UIView, public WaveformViewDelegate {
public:
    enum class MessageState { notLoaded, loading, readyToPlay, playing };
    struct ViewModel {
        std::string messageID;
        MessageState state = MessageState::readyToPlay;
        std::vector<double> waveformValues;
        double remainingDuration = 0;
        double fullDuration = 0;
        bool canSeek = false;
        friend bool operator==(const ViewModel&, const ViewModel&) = default;
    };

    VoiceContentView(std::shared_ptr<VoiceMessagePlaying> player,
                     std::shared_ptr<VoiceMessageDownloading> downloader);
    static std::shared_ptr<VoiceContentView> make(std::shared_ptr<VoiceMessagePlaying> player,
                                                  std::shared_ptr<VoiceMessageDownloading> downloader);

    void configure(const ViewModel& model);
    const std::optional<ViewModel>& viewModel() const { return viewModel_; }
    // Called by the action button; replaced by the host on every configuration.
    std::function<void()> onAction;

    // The time as minutes and seconds ("1:06"), rounded to the nearest second.
    static std::string formattedTime(double seconds);
    // The button's image for a state.
    static std::string imageName(MessageState state);

    platform::ui::UIButton& actionButton() const { return *actionButton_; }
    SpinnerView& spinnerView() const { return *spinnerView_; }
    WaveformView& waveformView() const { return *waveformView_; }
    platform::ui::UILabel& playbackTimeLabel() const { return *playbackTimeLabel_; }

    // WaveformViewDelegate
    void waveformViewDidBeginSeeking(WaveformView&, double) override {}
    void waveformViewDidSeek(WaveformView&, double) override {}
    void waveformViewDidEndSeeking(WaveformView& view, double progress) override;
    void waveformViewDidTap(WaveformView&) override {}

private:
    void setUpLayout();

    std::shared_ptr<VoiceMessagePlaying> player_;
    std::shared_ptr<VoiceMessageDownloading> downloader_;
    std::optional<ViewModel> viewModel_;
    std::shared_ptr<platform::ui::UIButton> actionButton_;
    std::shared_ptr<SpinnerView> spinnerView_;
    std::shared_ptr<WaveformView> waveformView_;
    std::shared_ptr<platform::ui::UILabel> playbackTimeLabel_;
};

}  // namespace mirevan::Chat::DialogMessage
