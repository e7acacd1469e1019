#pragma once

#include <Graphics/Color.h>
#include <UI/Modifiers.h>

namespace mirevan::ChatUI::Theme {

// Text styles are the kit's font style followed by a foreground colour.
namespace AdvancedAIWidget {
namespace Colors {
platform::gfx::Color hintBackground();
platform::gfx::Color glow();
}  // namespace Colors
namespace Typography {
platform::ui::Modifier counter();
}  // namespace Typography
}  // namespace AdvancedAIWidget

namespace ChatHeader {
namespace Typography {
platform::ui::Modifier status();
}  // namespace Typography
}  // namespace ChatHeader

}  // namespace mirevan::ChatUI::Theme
