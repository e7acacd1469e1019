#pragma once

#include <ChatUI/AdvancedAIWidgetViewModel.h>

#include <MirevanUIKit/HapticEnvironment.h>

#include <UI/AnyView.h>
#include <UI/Environment.h>
#include <UI/StateObject.h>

namespace mirevan::ChatUI {

// The header's advanced-AI switch: a glowing icon, the advanced messages left and a small switch
// that spins while the allowance loads or a prompt is being finished.
struct AdvancedAIWidget {
    explicit AdvancedAIWidget(std::shared_ptr<AdvancedAIWidgetViewModel> viewModel)
        : viewModel(std::move(viewModel)) {}

    platform::ui::Environment<HapticActionEnvironmentKey> playHaptic{};
    platform::ui::ObservedObject<AdvancedAIWidgetViewModel> viewModel;

    platform::ui::AnyView body() const;
};

}  // namespace mirevan::ChatUI
