#pragma once

#include <Graphics/TextLayout.h>

#include <pango/pangocairo.h>

namespace platform::gfx {

struct TextLayout::Impl {
    AttributedString text;
    TextLayoutOptions options;
    PangoLayout* layout = nullptr;
    std::string plain;
    std::vector<std::size_t> runStarts;  // character index where each run starts

    ~Impl() {
        if (layout) g_object_unref(layout);
    }
};

}  // namespace platform::gfx
