#include <Mirevan/GeneralEntities/Chat/ChatView/VoiceContentView.h>

#include <Mirevan/GeneralEntities/Chat/VoiceMessages/VoiceMessagePlaying.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <CommonAssets/FontFactory.h>
#include <MirevanUIKit/SpinnerView.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/UIStackView.h>

#include <cmath>

namespace mirevan::Chat::DialogMessage {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

VoiceContentView::VoiceContentView(std::shared_ptr<VoiceMessagePlaying> player,
                                   std::shared_ptr<VoiceMessageDownloading> downloader)
    : player_(std::move(player)),
      downloader_(std::move(downloader)),
      actionButton_(std::make_shared<ui::UIButton>(gfx::Rect{}, ui::UIButton::ButtonType::system)),
      spinnerView_(std::make_shared<SpinnerView>(gfx::Color::rgb255(94, 94, 94), std::nullopt)),
      waveformView_(std::make_shared<WaveformView>(gfx::Color::hex(0x5E5E5E), std::vector<double>{}, false,
                                                   gfx::Rect{}, 0.3, 2, 3)),
      playbackTimeLabel_(std::make_shared<ui::UILabel>()) {
    setUpLayout();
}

std::shared_ptr<VoiceContentView> VoiceContentView::make(
    std::shared_ptr<VoiceMessagePlaying> player, std::shared_ptr<VoiceMessageDownloading> downloader) {
    auto view = std::make_shared<VoiceContentView>(std::move(player), std::move(downloader));
    view->waveformView_->delegate = view;
    const std::weak_ptr<VoiceContentView> weakView = view;
    view->actionButton_->addTarget(ui::UIControlEvents::touchUpInside, [weakView](ui::UIControl&) {
        auto shown = weakView.lock();
        if (shown && shown->onAction) shown->onAction();
    });
    return view;
}

void VoiceContentView::setUpLayout() {
    actionButton_->setBackgroundColor(gfx::Color::hex(0x5E5E5E, 0.1));
    actionButton_->setTintColor(gfx::Color::black());
    actionButton_->layer().setCornerRadius(14);
    actionButton_->setAccessibilityIdentifier("chat_voice_action");
    spinnerView_->isUserInteractionEnabled = false;
    spinnerView_->setHidden(true);

    auto buttonContainer = std::make_shared<ui::UIView>();
    buttonContainer->addSubview(actionButton_);
    buttonContainer->addSubview(spinnerView_);
    ui::makeConstraints(*actionButton_, [](auto& make) { make.edges().equalToSuperview(); });
    ui::makeConstraints(*spinnerView_, [](auto& make) { make.edges().equalToSuperview().inset(3.5); });

    playbackTimeLabel_->setTextAlignment(ui::NSTextAlignment::left);
    playbackTimeLabel_->setTextColor(gfx::Color::black());
    playbackTimeLabel_->setFont(FontFactory::font(FontFactory::FontType::moderat, 14));

    auto stack = std::make_shared<ui::UIStackView>();
    stack->setAxis(ui::Axis::horizontal);
    stack->setAlignment(ui::UIStackView::Alignment::fill);
    stack->setSpacing(10);
    stack->addArrangedSubview(buttonContainer);
    stack->addArrangedSubview(waveformView_);
    stack->addArrangedSubview(playbackTimeLabel_);
    addSubview(stack);
    ui::makeConstraints(*stack, [](auto& make) { make.edges().equalToSuperview().inset(5); });
    ui::makeConstraints(*buttonContainer, [](auto& make) { make.size().equalTo(gfx::Size{34, 34}); });
    ui::makeConstraints(*waveformView_, [](auto& make) { make.width().equalTo(104.0); });
    ui::makeConstraints(*playbackTimeLabel_, [](auto& make) { make.width().equalTo(37.0); });
}

std::string VoiceContentView::imageName(MessageState state) {
    switch (state) {
        case MessageState::notLoaded:
            return "chat_voice_download";
        case MessageState::loading:
            return "chat_voice_cancel_loading";
        case MessageState::readyToPlay:
            return "chat_voice_play";
        case MessageState::playing:
            return "chat_voice_pause";
    }
    return "chat_voice_play";
}

std::string VoiceContentView::formattedTime(double seconds) {
    // Halves away from zero, as the rounding of a duration rounds.
    const auto whole = static_cast<long long>(std::round(std::max(seconds, 0.0)));
    const auto secondsPart = whole % 60;
    return std::to_string(whole / 60) + (secondsPart < 10 ? ":0" : ":") + std::to_string(secondsPart);
}

void VoiceContentView::configure(const ViewModel& model) {
    if (!viewModel_ || viewModel_->state != model.state) {
        if (model.state == MessageState::loading) {
            spinnerView_->setHidden(false);
            spinnerView_->startAnimating();
        } else {
            spinnerView_->stopAnimating();
            spinnerView_->setHidden(true);
        }
        actionButton_->setImage(ui::UIImage::named(imageName(model.state), commonAssets()));
    }
    waveformView_->panGesture()->setEnabled(model.canSeek);
    waveformView_->setWaves(model.waveformValues);
    if (!waveformView_->isPanGestureActive()) {
        // A message of no length has nothing played.
        const double progress =
            model.fullDuration > 0 ? (model.fullDuration - model.remainingDuration) / model.fullDuration : 0;
        if (progress != waveformView_->progress()) {
            waveformView_->setProgress(progress);
            waveformView_->refreshProgress();
        }
    }
    playbackTimeLabel_->setText(formattedTime(model.remainingDuration));
    viewModel_ = model;
}

void VoiceContentView::waveformViewDidEndSeeking(WaveformView&, double progress) {
    if (player_) player_->seek(progress);
}

}  // namespace mirevan::Chat::DialogMessage
