#include <Mirevan/GeneralEntities/Chat/VoiceMessages/VoiceMessageRecordingView.h>

#include <Mirevan/GeneralEntities/Chat/VoiceMessages/HoldToRecordGesture.h>

#include <ChatUI/Bundle+ChatUI.h>
#include <MirevanUIKit/ButtonStyles.h>
#include <MirevanUIKit/StyleModifiers.h>

#include <UI/Gesture.h>
#include <UI/NodeAnimator.h>
#include <UI/UI.h>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

ui::AnyView barIcon(std::string_view name, gfx::Color color) {
    return ui::Image::named(name, ChatUI::bundle())
               .renderingMode(ui::ImageRenderingMode::template_)
               .resizable() |
           ui::foregroundColor(color) | ui::frame(24, 24) | ui::frame(34, 34);
}

gfx::Color backgroundOf(VoiceMessageRecordingModel::State state) {
    using State = VoiceMessageRecordingModel::State;
    switch (state) {
        case State::idle:
            return gfx::Color::clear();
        case State::cancelling:
            return gfx::Color::hex(0xFF4545, 0.15);
        case State::recording:
        case State::limited:
            return gfx::Color::clear();
    }
    return gfx::Color::clear();
}

}  // namespace

ui::AnyView VoiceMessageRecordingView::body() const {
    using namespace ui;
    auto m = model.get();
    m->callbacks = callbacks;
    const State state = m->state();
    const bool idle = state == State::idle;
    const bool limited = state == State::limited;
    const double progress = std::min(m->duration() / VoiceMessagesRecorder::kVoiceMessageDurationMax, 1.0);

    AnyView cancel =
        Button(barIcon("voice_messages_bin_icon",
                       state == State::cancelling ? gfx::Color::hex(0xFF4545) : gfx::Color::white()),
               [m] { m->cancelTapped(); }) |
        buttonStyle(PlainButtonStyle{}) | opacity(idle ? 0 : 1) |
        scaleEffect(idle ? 0.01 : 1, idle ? 0.01 : 1) | allowsHitTesting(!idle) |
        accessibilityIdentifier("voiceRecording.cancel");
    AnyView label = Text(m->durationText()) | font(appFont(FontFactory::FontType::moderat, 16)) |
                    foregroundColor(gfx::Color::white()) | frame(34, std::nullopt, Alignment::trailing()) |
                    opacity(idle ? 0 : 1) | offset(idle ? -5 : 0, 0) |
                    accessibilityIdentifier("voiceRecording.duration");
    AnyView waveform =
        GeometryReader([progress](const GeometryProxy& proxy) {
            return AnyView(ZStack(Alignment::leading(),
                                  {Capsule().fill(gfx::Color::white().opacity(0.5)) | frame(std::nullopt, 4),
                                   Capsule().fill(gfx::Color::white()) |
                                       frame(std::max(4.0, proxy.size.width * progress), 4)}) |
                           frame(proxy.size.width, proxy.size.height, Alignment::leading()));
        }) |
        frame(std::nullopt, 24) | opacity(idle ? 0 : 1) | offset(idle ? -5 : 0, 0) |
        onTapGesture([m] { m->waveformTapped(); }) | allowsHitTesting(!idle) |
        accessibilityIdentifier("voiceRecording.waveform");
    AnyView microphone = barIcon("navigation_panel_microphone", gfx::Color::white()) |
                         opacity(idle      ? 0.05
                                 : limited ? 0
                                           : 1) |
                         offset(m->microphoneOffset(), 0) | gesture(m->gesture()) |
                         allowsHitTesting(!limited) | accessibilityIdentifier("voiceRecording.microphone");
    AnyView send =
        Button(barIcon("navigation_panel_send_arrow", gfx::Color::black()), [m] { m->sendTapped(); }) |
        buttonStyle(PrimaryButtonStyle{}) | frame(34, 34) | opacity(limited ? 1 : 0) |
        scaleEffect(limited ? 1 : 0.5, limited ? 1 : 0.5) | allowsHitTesting(limited) |
        accessibilityIdentifier("voiceRecording.send");

    AnyView row = HStack(VerticalAlignment::center, 0,
                         {cancel | padding(EdgeInsets{0, 10, 0, 0}), label | padding(EdgeInsets{0, 10, 0, 0}),
                          waveform | padding(EdgeInsets{0, 10, 0, 20}),
                          ZStack(Alignment::center(), {microphone, send}) |
                              padding(EdgeInsets{0, 0, 0, VoiceMessageRecordingModel::kEdgeInset})});
    return row |
           frame(FlexibleFrame{.maxWidth = std::numeric_limits<double>::infinity(),
                               .maxHeight = std::numeric_limits<double>::infinity()}) |
           background(AnyView(Color(backgroundOf(state))) | allowsHitTesting(false)) |
           background(GeometryReader([m](const GeometryProxy& proxy) {
                          m->setWidth(proxy.size.width);
                          return AnyView(Color(gfx::Color::clear()));
                      }) |
                      allowsHitTesting(false)) |
           animation(Animation::timingCurve(0.3, 0.9, 0.5, 1.0, 0.3), static_cast<int>(state)) |
           accessibilityIdentifier("voiceRecording");
}

}  // namespace mirevan
