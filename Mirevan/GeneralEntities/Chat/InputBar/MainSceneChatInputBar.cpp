#include <Mirevan/GeneralEntities/Chat/InputBar/MainSceneChatInputBar.h>

#include <Mirevan/GeneralEntities/Chat/InputBar/TouchDownGesture.h>
#include <Mirevan/GeneralEntities/Chat/VoiceMessages/VoiceMessageRecordingView.h>

#include <ChatUI/AdvancedAIHintItem.h>
#include <ChatUI/ChatInputBar.h>
#include <ChatUI/Resource.h>
#include <CommonAssets/Images.h>
#include <CommonAssets/L10n.h>
#include <MirevanUIKit/Blur.h>
#include <MirevanUIKit/ItemsFrames.h>
#include <MirevanUIKit/ResourceImages.h>
#include <MirevanUIKit/StyleModifiers.h>

#include <UI/Gesture.h>
#include <UI/Kit/UIApplication.h>
#include <UI/NodeAnimator.h>
#include <UI/Transition.h>
#include <UI/UI.h>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

using Model = MainSceneChatInputBarViewModel;

ui::Animation barCurve(double duration) {
    return ui::Animation::timingCurve(0.3, 0.9, 0.5, 1.0, duration);
}

ui::Transition itemTransition() {
    return ui::Transition::asymmetric(ChatUI::ChatInputBarTransitions::itemInsertion(),
                                      ChatUI::ChatInputBarTransitions::itemRemoval());
}

// The side buttons' own haptic, played when a finger touches down.
const HapticEvent& inputBarButtonHaptic() {
    return HapticEvent::button();
}

// The unread dot over a side button, drawn after the button's dimming so it shows at full strength.
ui::AnyView unreadDot() {
    return ui::Circle().fill(gfx::Color::hex(0xFF4545)) | ui::frame(8, 8) | ui::padding(2) |
           ui::allowsHitTesting(false) | ui::accessibilityIdentifier("inputBar.badge");
}

struct SideButtonLook {
    mirevan::Resource image;
    std::string identifier;
    double opacity = 1;
};

// A 24-point icon in a 34-point touch area; `onTouchDown` runs before the button's own action.
ui::AnyView sideButton(const SideButtonLook& look, bool hasNotification, std::function<void()> action,
                       bool showButtonShapes, PlayHapticAction playHaptic,
                       std::function<void()> onTouchDown = {}) {
    using namespace ui;
    AnyView label = image(look.image).resizable() | frame(24, 24) | padding(5) |
                    contentShape([](const gfx::Rect& r) { return gfx::Path::rect(r); });
    if (showButtonShapes)
        label = label | background(RoundedRectangle(9, gfx::RoundedCornerStyle::continuous)
                                       .fill(gfx::Color::white().opacity(0.3)));
    auto touched = [playHaptic, onTouchDown] {
        playHaptic(inputBarButtonHaptic());
        if (onTouchDown) onTouchDown();
    };
    AnyView button = Button(label,
                            [action] {
                                if (action) action();
                            }) |
                     buttonStyle(PlainButtonStyle{}) | opacity(look.opacity) |
                     gesture(share(TouchDownGesture(touched)), GesturePriority::simultaneous);
    if (hasNotification) button = button | overlay(unreadDot(), Alignment::topTrailing());
    return button | accessibilityIdentifier(look.identifier) | transition(itemTransition());
}

}  // namespace

ui::AnyView MainSceneChatInputBar::body() const {
    using namespace ui;
    const auto& model = viewModel.get();
    // The recorder is one row high and lies under the bar's bottom row, where the microphone is.
    AnyView area = ZStack(Alignment::bottom(), {recordingLayer() | frame(std::nullopt, 44), inputLayer()}) |
                   background(Blur{BlurStyle::defaultStyle()}) | clipShape([](const gfx::Rect& r) {
                       return gfx::Path::roundedRect(r, CornerRadiusCalculator::cornerRadius(44),
                                                     gfx::RoundedCornerStyle::continuous);
                   }) |
                   accessibilityIdentifier("inputBar.area");
    std::vector<AnyView> column;
    column.push_back(when(model->hint().has_value(), hintView()));
    column.push_back(area);
    return VStack(HorizontalAlignment::center, 0, column) | presentAlert(noVoiceAccessAlert.binding());
}

ui::AnyView MainSceneChatInputBar::inputLayer() const {
    using namespace ui;
    auto model = viewModel.get();
    auto active = isActive;
    const bool idle = voiceRecordingState.get() == RecordingState::idle;
    const bool wasFocused = wasFocusedBeforeVoiceRecording.get();
    // Activating asks for the keyboard, deactivating gives it up.
    Binding<bool> activeBinding([active] { return active.get(); },
                                [active, model](bool value) {
                                    active.set(value);
                                    model->setFocused(value);
                                });
    // During a recording the keyboard neither opens nor closes: the field keeps the focus it had.
    Binding<bool> focusBinding(
        [model, idle, wasFocused] { return model->isFocused() && (idle || wasFocused); },
        [model](bool value) { model->setFocused(value); });
    Binding<std::string> text([model] { return model->text(); },
                              [model](std::string t) { model->setText(std::move(t)); });

    const bool badge = model->askMirevanItem() && model->askMirevanItem()->hasNotification;
    const bool shapes = showButtonShapes.get();
    const PlayHapticAction haptic = playHaptic.get();
    auto leading = [model, badge, shapes, haptic]() -> AnyView {
        const auto& item = model->askMirevanItem();
        if (!item) return EmptyView{};
        return sideButton({ChatUI::Resource::ChatInputBar::askMirevan(), "inputBar.ask"}, badge,
                          item->onSelection, shapes, haptic) |
               itemsFrameAnchor(ChatUI::AdvancedAIHintItem::promptsButton);
    };
    AnyView trailingView = trailingContent();
    auto trailing = [trailingView] { return trailingView; };
    const Animation fade = idle ? barCurve(0.3).delay(0.3) : barCurve(0.1);
    return ChatUI::ChatInputBar(
               text, activeBinding, focusBinding, [model] { model->sendText(); }, leading, trailing) |
           accessibilityIdentifier("inputBar.input") | opacity(idle ? 1 : 0) | allowsHitTesting(idle) |
           animation(fade, idle) | layoutPriority(1);
}

ui::AnyView MainSceneChatInputBar::trailingContent() const {
    using namespace ui;
    auto model = viewModel.get();
    const bool shapes = showButtonShapes.get();
    const PlayHapticAction haptic = playHaptic.get();
    const auto& call = model->voiceCallItem();
    const auto& gallery = model->galleryItem();
    const bool hasMicrophone = model->voiceRecordingItem().has_value();
    std::vector<AnyView> row;
    if (call)
        row.push_back(sideButton({ChatUI::Resource::ChatInputBar::voiceCall(), "inputBar.voiceCall", 0.7},
                                 call->hasNotification, call->onSelection, shapes, haptic));
    if (call && gallery && shapes) row.push_back(Spacer() | frame(5, std::nullopt));
    if (gallery)
        row.push_back(sideButton({ChatUI::Resource::ChatInputBar::gallery(), "inputBar.gallery", 0.7},
                                 gallery->hasNotification, gallery->onSelection, shapes, haptic));
    if ((call || gallery) && hasMicrophone && shapes) row.push_back(Spacer() | frame(5, std::nullopt));
    if (hasMicrophone) row.push_back(microphone());
    return HStack(VerticalAlignment::center, 0, row);
}

ui::AnyView MainSceneChatInputBar::microphone() const {
    using namespace ui;
    auto model = viewModel.get();
    const auto& permission = model->voiceRecordingItem()->recordPermission;
    const SideButtonLook look{ChatUI::Resource::ChatInputBar::voiceMessage(), "inputBar.microphone", 0.7};
    if (std::holds_alternative<Model::VoiceRecordingItem::Granted>(permission)) {
        // Only marks the place: the press goes through to the recorder's microphone beneath.
        return image(look.image).resizable() | frame(24, 24) | padding(5) | opacity(0.7) | frame(34, 34) |
               allowsHitTesting(false) | accessibilityIdentifier(look.identifier) |
               transition(itemTransition());
    }
    std::function<void()> onTouchDown;
    if (const auto* undetermined = std::get_if<Model::VoiceRecordingItem::Undetermined>(&permission)) {
        onTouchDown = undetermined->onRequest;
    } else {
        auto alertState = noVoiceAccessAlert;
        auto alert = makeNoVoiceAccessAlert();
        onTouchDown = [alertState, alert] { alertState.set(alert); };
    }
    return sideButton(look, false, nullptr, showButtonShapes.get(), playHaptic.get(), onTouchDown);
}

AlertPtr MainSceneChatInputBar::makeNoVoiceAccessAlert() const {
    auto alertState = noVoiceAccessAlert;
    auto open = openURL.get();
    std::vector<AlertVM::Action> actions;
    actions.emplace_back(AlertVM::ActionStyle::cancel, L10n::current().cancel(),
                         [alertState] { alertState.set(nullptr); });
    actions.emplace_back(AlertVM::ActionStyle::primary, "Settings", [alertState, open] {
        if (auto url = platform::URL::parse(ui::UIApplication::openSettingsURLString)) open(*url);
        alertState.set(nullptr);
    });
    return std::make_shared<AlertVM>("Allow Mirevan to Access to Your Voice",
                                     "Please turn on access to microphone and voice recognizer in Settings.",
                                     std::nullopt, std::move(actions));
}

ui::AnyView MainSceneChatInputBar::recordingLayer() const {
    using namespace ui;
    auto model = viewModel.get();
    const auto& item = model->voiceRecordingItem();
    if (!item) return EmptyView{};
    const auto* granted = std::get_if<Model::VoiceRecordingItem::Granted>(&item->recordPermission);
    if (!granted) return Color(gfx::Color::clear()) | allowsHitTesting(false);
    auto stateBinding = voiceRecordingState;
    auto wasFocused = wasFocusedBeforeVoiceRecording;
    auto onRecordingStateChange = granted->onRecordingStateChange;
    VoiceMessageRecordingView recorder;
    recorder.callbacks.onSendMessage = granted->onSendMessage;
    recorder.callbacks.onMicrophoneTap = granted->onMicrophoneTap;
    recorder.callbacks.onWaveformTap = granted->onRecordedMessageTap;
    recorder.callbacks.onStateChange = [stateBinding, wasFocused, model,
                                        onRecordingStateChange](RecordingState state) {
        // The step out of idle remembers the focus to keep while recording.
        if (stateBinding.get() == RecordingState::idle) wasFocused.set(model->isFocused());
        stateBinding.set(state);
        if (onRecordingStateChange)
            onRecordingStateChange(
                static_cast<Model::VoiceRecordingItem::RecordingState>(static_cast<int>(state)));
    };
    return AnyView(recorder);
}

ui::AnyView MainSceneChatInputBar::hintView() const {
    using namespace ui;
    auto hint = viewModel.get()->hint();
    if (!hint) return EmptyView{};
    const auto& strings = L10n::current();
    AnyView content;
    switch (hint->voiceRecording) {
        case Model::VoiceRecordingHint::start:
            content = Text(strings.chatScreenVoiceMessagesPress());
            break;
        case Model::VoiceRecordingHint::cancel:
            content = HStack(VerticalAlignment::center, 0,
                             {image(Images::chevronLeftSmall()).renderingMode(ImageRenderingMode::template_),
                              Text(strings.chatScreenVoiceMessagesCancel())});
            break;
        case Model::VoiceRecordingHint::limitReached:
            content = Text(strings.chatScreenVoiceMessagesLimit());
            break;
    }
    gfx::Shadow glow;
    glow.color = gfx::Color::black().opacity(0.33);
    glow.radius = 8;
    return content | fontStyle(FontFactory::FontType::panagram, 12, 16) |
           foregroundColorStyle(gfx::Color::white()) | shadow(glow) | padding(EdgeInsets{0, 0, 12, 0}) |
           transition(Transition::asymmetric(Transition::opacity().animation(barCurve(0.3)),
                                             Transition::opacity().animation(barCurve(0.1)))) |
           accessibilityIdentifier("inputBar.hint");
}

}  // namespace mirevan
