#include <ChatUI/ChatInputBar.h>

#include <ChatUI/Resource.h>
#include <ChatUI/Strings.h>

#include <MirevanUIKit/ButtonStyles.h>
#include <MirevanUIKit/ClipFadeText.h>
#include <MirevanUIKit/HapticEnvironment.h>
#include <MirevanUIKit/ResourceImages.h>
#include <MirevanUIKit/StyleModifiers.h>

#include <UI/Gesture.h>
#include <UI/UI.h>

#include <limits>

namespace mirevan::ChatUI {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Blanks beyond ASCII that the platform's whitespace set holds too: no-break space (U+00A0), the
// U+2000–U+200A spaces, line and paragraph separators, narrow no-break, medium mathematical and
// ideographic spaces, and U+0085.
std::size_t blankLength(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    if (isBlank(text[i])) return 1;
    if (byte(i) == 0xC2 && i + 1 < text.size() && (byte(i + 1) == 0xA0 || byte(i + 1) == 0x85)) return 2;
    if (byte(i) == 0xE2 && i + 2 < text.size() && byte(i + 1) == 0x80) {
        unsigned third = byte(i + 2);
        if ((third >= 0x80 && third <= 0x8A) || third == 0xA8 || third == 0xA9 || third == 0xAF) return 3;
    }
    if (byte(i) == 0xE2 && i + 2 < text.size() && byte(i + 1) == 0x81 && byte(i + 2) == 0x9F) return 3;
    if (byte(i) == 0xE3 && i + 2 < text.size() && byte(i + 1) == 0x80 && byte(i + 2) == 0x80) return 3;
    return 0;
}

ui::Animation itemCurve(double duration) {
    return ui::Animation::timingCurve(0.3, 0.9, 0.5, 1.0, duration);
}

}  // namespace

ChatInputBar::ChatInputBar(ui::Binding<std::string> text, ui::Binding<bool> isActive,
                           ui::Binding<bool> isFocused, std::function<void()> onSend,
                           const std::function<ui::AnyView()>& leading,
                           const std::function<ui::AnyView()>& trailing)
    : text(std::move(text)),
      isActive(std::move(isActive)),
      isFocused(std::move(isFocused)),
      onSend(std::move(onSend)),
      leading(leading ? leading() : ui::AnyView(ui::EmptyView{})),
      trailing(trailing ? trailing() : ui::AnyView(ui::EmptyView{})) {}

bool ChatInputBar::canSend(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t blank = blankLength(text, i);
        if (blank == 0) return true;
        i += blank;
    }
    return false;
}

std::string ChatInputBar::previewText(std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) return std::string(text.substr(start, end - start));
        start = end + 1;
    }
    return Strings::ChatInputBar::startTyping();
}

ui::AnyView ChatInputBar::body() const {
    using namespace ui;
    AnyView middle;
    if (isActive.get()) {
        // The editor hugs its text; the placeholder lies over it while the text is empty.
        AnyView editor = TextEditor(text) | focused(isFocused) |
                         font(appFont(FontFactory::FontType::moderat, 16)) |
                         foregroundColor(gfx::Color::white()) | padding(EdgeInsets{10, 0, 10, 0}) |
                         accessibilityIdentifier("chatInputBar.text");
        AnyView placeholder = when(
            text.get().empty(), Text(Strings::ChatInputBar::startTyping()) |
                                    font(appFont(FontFactory::FontType::moderat, 16)) |
                                    foregroundColor(gfx::Color::white().opacity(0.5)) |
                                    padding(EdgeInsets{10, 0, 10, 0}) | allowsHitTesting(false) |
                                    frame(FlexibleFrame{.maxWidth = std::numeric_limits<double>::infinity(),
                                                        .alignment = Alignment::leading()}));
        middle = ZStack(Alignment::topLeading(), {editor, placeholder}) |
                 frame(FlexibleFrame{.maxHeight = std::numeric_limits<double>::infinity()}) | offset(0, -1);
    } else {
        auto activate = isActive;
        AnyView label = ClipFadeText(previewText(text.get()), ClipFadeText::ClipFadeMode::tail, 16) |
                        fontStyle(FontFactory::FontType::panagram, 14, 18) |
                        foregroundColorStyle(gfx::Color::white()) |
                        frame(FlexibleFrame{.maxWidth = std::numeric_limits<double>::infinity(),
                                            .alignment = Alignment::leading()}) |
                        padding(EdgeInsets{13, 0, 13, 0}) |
                        contentShape([](const gfx::Rect& r) { return gfx::Path::rect(r); });
        middle = Button(label, [activate] { activate.set(true); }) | buttonStyle(PlainButtonStyle{}) |
                 accessibilityIdentifier("chatInputBar.preview");
    }
    AnyView center = ZStack(Alignment::center(), {middle}) | padding(EdgeInsets{0, 10, 0, 10});

    AnyView sendButton;
    const bool sends = canSend(text.get());
    if (sends) {
        auto send = onSend;
        sendButton = Button(image(Resource::ChatInputBar::sendMessageArrow()) | padding(5),
                            [send] {
                                if (send) send();
                            }) |
                     buttonStyle(PrimaryButtonStyle{}) | hapticEvent(HapticEvent::messageSent()) |
                     frame(34, 34) | frame(std::nullopt, kMinimumHeight) |
                     accessibilityIdentifier("chatInputBar.send") |
                     transition(Transition::asymmetric(ChatInputBarTransitions::itemInsertion(),
                                                       ChatInputBarTransitions::itemRemoval()));
    }
    AnyView end = ifElse(sends, sendButton, trailing | frame(std::nullopt, kMinimumHeight));

    return HStack(VerticalAlignment::bottom, 0,
                  {leading | frame(std::nullopt, kMinimumHeight), center | layoutPriority(1), end}) |
           padding(EdgeInsets{0, 5, 0, 5}) |
           frame(FlexibleFrame{.minHeight = kMinimumHeight, .maxHeight = kMaximumHeight}) |
           fixedSize(false, true);
}

namespace ChatInputBarTransitions {
const ui::Transition& itemInsertion() {
    static const ui::Transition transition = ui::Transition::scale()
                                                 .combined(ui::Transition::opacity())
                                                 .animation(ui::Animation::spring(0.45, 0.65, 0));
    return transition;
}
const ui::Transition& itemRemoval() {
    static const ui::Transition transition =
        ui::Transition::scale(0.5).combined(ui::Transition::opacity()).animation(itemCurve(0.3));
    return transition;
}
}  // namespace ChatInputBarTransitions

}  // namespace mirevan::ChatUI
