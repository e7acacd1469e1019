#pragma once

namespace mirevan::ChatUI {

// The ids under which the header's advanced-AI switch and the prompts buttons publish their frames,
// for the hint that points at them.
enum class AdvancedAIHintItem { advancedAIToggle, promptsButton };

}  // namespace mirevan::ChatUI
