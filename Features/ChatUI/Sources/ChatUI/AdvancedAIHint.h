#pragma once

#include <ChatUI/AdvancedAIHintItem.h>
#include <ChatUI/AdvancedAIWidgetViewModel.h>

#include <Reactive/ObservableObject.h>
#include <UI/Modifiers.h>

#include <functional>
#include <memory>
#include <optional>

namespace mirevan::ChatUI {

// Which controls the hint points at and what choosing one or closing does. Equal when the same
// controls are pointed at; the callbacks take no part.
struct AdvancedAIHintState {
    struct Item {
        std::function<void()> onSelect;
        friend bool operator==(const Item&, const Item&) { return true; }
    };
    std::optional<Item> toggle;
    std::optional<Item> prompts;
    std::function<void()> onClose;
    friend bool operator==(const AdvancedAIHintState& a, const AdvancedAIHintState& b) {
        return a.toggle.has_value() == b.toggle.has_value() && a.prompts.has_value() == b.prompts.has_value();
    }
};

// Whoever decides whether a hint is up (the chat root).
class AdvancedAIHintViewModel : public platform::ObservableObject {
public:
    virtual std::optional<AdvancedAIHintState> advancedAIHintState() const = 0;
    // The header switch's model, for the highlighted copy; none while the header shows no switch.
    virtual std::shared_ptr<AdvancedAIWidgetViewModel> advancedAIWidgetViewModel() const = 0;
};

// The coach mark over the whole screen: a blue gradient from the side of the control it points at, a
// short explanation with an animated arrow, and the control repeated, highlighted, over the real one
// (found by the frame it publishes under its AdvancedAIHintItem). Choosing the copy selects it; a tap
// anywhere else closes the hint. Without a model, a state or the control's frame nothing is drawn and
// touches pass through.
platform::ui::Modifier advancedAIHint(std::shared_ptr<AdvancedAIHintViewModel> viewModel, bool isRedesign);

}  // namespace mirevan::ChatUI
