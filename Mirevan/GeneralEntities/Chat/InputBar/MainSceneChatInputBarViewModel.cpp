#include <Mirevan/GeneralEntities/Chat/InputBar/MainSceneChatInputBarViewModel.h>

#include <Mirevan/Services/Chat/TypingController.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>

#include <Media/AudioSession.h>
#include <Reactive/ConcatenationOperators.h>
#include <Reactive/Scheduler.h>
#include <Reactive/Sink.h>
#include <Reactive/TimingOperators.h>
#include <Runtime/Actor.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Error.h>
#include <Runtime/Guard.h>
#include <Runtime/Sleep.h>

namespace mirevan {

namespace {

using RecordPermission = platform::media::AudioSession::RecordPermission;

// Trims like the platform's whitespace-and-newline set: ASCII blanks and the Unicode spaces and
// separators, so a text of only those reports no typing.
bool holdsMoreThanBlanks(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
        unsigned c = byte(i);
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            i += 1;
        } else if (c == 0xC2 && (byte(i + 1) == 0xA0 || byte(i + 1) == 0x85)) {
            i += 2;
        } else if (c == 0xE2 && byte(i + 1) == 0x80 &&
                   ((byte(i + 2) >= 0x80 && byte(i + 2) <= 0x8A) || byte(i + 2) == 0xA8 ||
                    byte(i + 2) == 0xA9 || byte(i + 2) == 0xAF)) {
            i += 3;
        } else if ((c == 0xE2 && byte(i + 1) == 0x81 && byte(i + 2) == 0x9F) ||
                   (c == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80)) {
            i += 3;
        } else {
            return true;
        }
    }
    return false;
}

platform::Task<void> hideHintAfter(std::shared_ptr<MainSceneChatInputBarViewModel> model, double seconds,
                                   std::function<void(MainSceneChatInputBarViewModel&)> hide) {
    try {
        co_await platform::sleep(seconds);
        co_await platform::MainActor::isolated();
        // A newer hint may have cancelled this one between the wake-up and the hop to main.
        platform::checkCancellation();
    } catch (const platform::CancellationError&) {
        co_return;
    }
    hide(*model);
}

}  // namespace

std::shared_ptr<MainSceneChatInputBarViewModel> MainSceneChatInputBarViewModel::make(
    std::shared_ptr<ChatTypingController> typingController,
    std::shared_ptr<const MainSceneChatInputBarAskMirevanInteracting> askMirevanInteractor, Output output,
    std::shared_ptr<const FeatureAvailabilityService> features) {
    std::shared_ptr<MainSceneChatInputBarViewModel> model(new MainSceneChatInputBarViewModel(
        std::move(typingController), std::move(askMirevanInteractor), std::move(output)));
    if (!features) features = FeatureAvailabilityService::shared();
    model->bindAskMirevanItem();
    if (features->isAvailable(AppFeature::voiceCall))
        model->voiceCallItem_ = ActionItem{false, model->output_.onVoiceCallSelection};
    model->galleryItem_ = ActionItem{false, model->output_.onGallerySelection};
    if (features->isAvailable(AppFeature::voiceMessages))
        model->voiceRecordingItem_ = model->makeVoiceRecordingItem();
    return model;
}

MainSceneChatInputBarViewModel::MainSceneChatInputBarViewModel(
    std::shared_ptr<ChatTypingController> typingController,
    std::shared_ptr<const MainSceneChatInputBarAskMirevanInteracting> interactor, Output output)
    : typingController_(std::move(typingController)),
      askMirevanInteractor_(std::move(interactor)),
      output_(std::move(output)) {}

MainSceneChatInputBarViewModel::~MainSceneChatInputBarViewModel() {
    if (hintAutohideTask_) hintAutohideTask_->cancel();
}

void MainSceneChatInputBarViewModel::changed() {
    objectWillChange.send();
}

void MainSceneChatInputBarViewModel::setText(std::string text) {
    changed();
    text_ = std::move(text);
    if (holdsMoreThanBlanks(text_) && typingController_) typingController_->userDidType();
}

void MainSceneChatInputBarViewModel::setFocused(bool focused) {
    changed();
    isFocused_ = focused;
}

platform::AnyPublisher<bool> MainSceneChatInputBarViewModel::isHintShownPublisher() const {
    return isHintShown_.publisher();
}

void MainSceneChatInputBarViewModel::bindAskMirevanItem() {
    // The badge-free item is in place before the interactor says anything: the ask button is always offered.
    auto apply = platform::guard(weak_from_this(), [](MainSceneChatInputBarViewModel& self, bool badge) {
        self.changed();
        self.askMirevanItem_ = ActionItem{badge, self.output_.onAskMirevanSelection};
    });
    if (!askMirevanInteractor_) {
        apply(false);
        return;
    }
    auto badges = platform::eraseToAnyPublisher(askMirevanInteractor_->hasNotificationPublisher() |
                                                platform::receiveOn(platform::Scheduler::main()) |
                                                platform::prepend(false));
    askMirevanSubscription_ = platform::subscribeSink(badges, std::function<void(bool)>(apply));
}

MainSceneChatInputBarViewModel::VoiceRecordingItem MainSceneChatInputBarViewModel::makeVoiceRecordingItem() {
    switch (platform::media::AudioSession::sharedInstance().recordPermission()) {
        case RecordPermission::denied:
            return {VoiceRecordingItem::Denied{}};
        case RecordPermission::granted:
            return {VoiceRecordingItem::Granted{
                output_.onSendVoiceMessage,
                platform::guard(
                    weak_from_this(),
                    [](MainSceneChatInputBarViewModel& self, VoiceRecordingItem::RecordingState state) {
                        self.handleRecordingStateChange(state);
                    }),
                platform::guard(weak_from_this(),
                                [](MainSceneChatInputBarViewModel& self) { self.handleMicrophoneTap(); }),
                output_.onOpenChat}};
        case RecordPermission::undetermined:
            return {VoiceRecordingItem::Undetermined{platform::guard(
                weak_from_this(),
                [](MainSceneChatInputBarViewModel& self) { self.requestRecordPermission(); })}};
    }
    return {VoiceRecordingItem::Denied{}};
}

void MainSceneChatInputBarViewModel::requestRecordPermission() {
    std::weak_ptr<MainSceneChatInputBarViewModel> weak = weak_from_this();
    // The answer may come on any thread: the refresh runs on main, while the model still lives.
    auto refresh = [weak] {
        platform::DispatchQueue::main()->async([weak] {
            if (auto self = weak.lock()) self->refreshVoiceRecordingItem();
        });
    };
    auto& session = platform::media::AudioSession::sharedInstance();
    if (session.recordPermission() == RecordPermission::undetermined)
        session.requestRecordPermission([refresh](bool) { refresh(); });
    else
        refresh();
}

void MainSceneChatInputBarViewModel::refreshVoiceRecordingItem() {
    changed();
    voiceRecordingItem_ = makeVoiceRecordingItem();
}

void MainSceneChatInputBarViewModel::setHint(std::optional<Hint> hint) {
    changed();
    hint_ = hint;
    isHintShown_ = hint.has_value();
}

void MainSceneChatInputBarViewModel::handleRecordingStateChange(VoiceRecordingItem::RecordingState state) {
    using State = VoiceRecordingItem::RecordingState;
    switch (state) {
        case State::idle:
            if (hint_) setHint(std::nullopt);
            break;
        case State::recording:
        case State::cancelling:
            setHint(Hint{VoiceRecordingHint::cancel});
            if (hintAutohideTask_) hintAutohideTask_->cancel();
            hintAutohideTask_.reset();
            break;
        case State::limitReached:
            showHint(Hint{VoiceRecordingHint::limitReached}, kHintAutohideDelay);
            break;
    }
}

void MainSceneChatInputBarViewModel::handleMicrophoneTap() {
    showHint(Hint{VoiceRecordingHint::start}, kHintAutohideDelay);
}

void MainSceneChatInputBarViewModel::showHint(Hint hint, double autohideAfter) {
    setHint(hint);
    if (hintAutohideTask_) hintAutohideTask_->cancel();
    hintAutohideTask_ =
        hideHintAfter(shared_from_this(), autohideAfter, [](MainSceneChatInputBarViewModel& self) {
            self.setHint(std::nullopt);
        }).start(platform::DispatchQueue::main());
}

void MainSceneChatInputBarViewModel::sendText() {
    if (output_.onSendText) output_.onSendText(text_);
    setText("");
}

}  // namespace mirevan
