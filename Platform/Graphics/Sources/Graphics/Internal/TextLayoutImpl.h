#pragma once

#include <Graphics/TextLayout.h>

#include <pango/pangocairo.h>

#include <cstdint>

namespace platform::gfx {

struct TextLayout::Impl {
    AttributedString text;
    TextLayoutOptions options;
    PangoLayout* layout = nullptr;
    std::string plain;
    std::vector<std::size_t> runStarts;  // character index where each run starts
    // Names this layout for as long as the process runs (drawn text is cached by it).
    std::uint64_t id = 0;

    ~Impl() {
        if (layout) g_object_unref(layout);
    }
};

}  // namespace platform::gfx
