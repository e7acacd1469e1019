#pragma once

#include <UI/AnyView.h>
#include <UI/State.h>

#include <Graphics/Size.h>

#include <optional>
#include <string>

namespace mirevan {

// One line of text at its natural width. When it is wider than the space offered it is cut at
// one end, and the last `fadeWidth` points before the cut fade out instead of ending in an ellipsis.
struct ClipFadeText {
    enum class ClipFadeMode { head, tail };

    ClipFadeText(std::string text, ClipFadeMode clipFadeMode, double fadeWidth)
        : text(std::move(text)), clipFadeMode(clipFadeMode), fadeWidth(fadeWidth) {}

    std::string text;
    ClipFadeMode clipFadeMode;
    double fadeWidth;
    platform::ui::State<std::optional<platform::gfx::Size>> textSize{std::nullopt};

    platform::ui::AnyView body() const;
};

}  // namespace mirevan
