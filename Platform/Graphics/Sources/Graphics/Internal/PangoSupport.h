#pragma once

// Shared Pango set-up for measuring and drawing. Not part of the public headers.

#include <Graphics/Font.h>

#include <pango/pangocairo.h>

namespace platform::gfx::internal {

// The calling thread's Pango context: unhinted metrics, so layouts measure the same at every scale.
PangoContext* pangoContext();
PangoFontDescription* newFontDescription(const Font& font);

}  // namespace platform::gfx::internal
