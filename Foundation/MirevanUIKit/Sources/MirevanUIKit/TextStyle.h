#pragma once

#include <CommonAssets/FontFactory.h>
#include <UI/AnyView.h>

#include <optional>

namespace mirevan {

// A face of the assets package at a size, with the line spacing that makes lines `lineHeight` tall.
platform::ui::Modifier textStyle(FontFactory::FontType type, double size,
                                 std::optional<double> lineHeight = std::nullopt);

}  // namespace mirevan
