#include <ChatUI/AdvancedAIWidget.h>

#include <ChatUI/ChatHapticEvents.h>
#include <ChatUI/Resource.h>
#include <ChatUI/Theme.h>

#include <MirevanUIKit/ResourceImages.h>
#include <MirevanUIKit/SwitchToggleStyle.h>

#include <UI/NodeAnimator.h>
#include <UI/Toggle.h>
#include <UI/UI.h>

namespace mirevan::ChatUI {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

ui::AnyView AdvancedAIWidget::body() const {
    using namespace ui;
    auto model = viewModel.get();
    const auto state = model->advancedAIState();
    const auto* prompt = std::get_if<AdvancedAIWidgetViewModel::PromptState>(&state);
    const auto* dialog = std::get_if<AdvancedAIWidgetViewModel::DialogState>(&state);
    const bool isOn = prompt || dialog->isEnabled;
    const bool inProgress = prompt ? prompt->isFinishing : dialog->isLoading;
    const auto haptic = playHaptic.get();

    Binding<bool> value([isOn] { return isOn; },
                        [state, haptic](bool written) {
                            if (const auto* p = std::get_if<AdvancedAIWidgetViewModel::PromptState>(&state)) {
                                haptic(AdvancedPromptsHaptics::finishPrompt());
                                if (p->onFinish) p->onFinish();
                            } else {
                                const auto& d = std::get<AdvancedAIWidgetViewModel::DialogState>(state);
                                haptic(AdvancedAIHaptics::toggle());
                                if (d.onToggle) d.onToggle(written);
                            }
                        });

    AnyView glow = Circle().fill(Theme::AdvancedAIWidget::Colors::glow()) | frame(14, 14) |
                   opacity(isOn ? 1 : 0) | blur(5) | animation(Animation::defaultAnimation(), isOn);
    std::vector<AnyView> label{image(Resource::AdvancedAI::icon()) | padding(EdgeInsets{0, 5, 0, 5}) |
                               background(glow) | accessibilityIdentifier("advancedAIWidget.icon")};
    if (auto count = model->remainingMessagesCount()) {
        label.push_back(Text(std::to_string(*count)) | Theme::AdvancedAIWidget::Typography::counter() |
                        lineLimit(1) | padding(EdgeInsets{0, 0, 0, 3}) |
                        accessibilityIdentifier("advancedAIWidget.counter"));
        label.push_back(Color(gfx::Color::white().opacity(0.2)) | frame(1.0 / 3, 16) |
                        padding(EdgeInsets{0, 10, 0, 10}));
    }
    SwitchToggleStyle style(true, SwitchToggleStyle::Size::small(), false, inProgress);
    return Toggle(HStack(VerticalAlignment::center, 0, label), value) | toggleStyle(style) |
           frame(std::nullopt, 34) | accessibilityIdentifier("advancedAIWidget");
}

}  // namespace mirevan::ChatUI
