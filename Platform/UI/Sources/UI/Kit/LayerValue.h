#pragma once

#include <UI/Kit/Transform3D.h>

#include <Graphics/Color.h>
#include <Graphics/Path.h>
#include <Graphics/Rect.h>

#include <optional>
#include <variant>
#include <vector>

namespace platform::ui {

// The value of an animatable layer property, read and written by key path ("opacity", "bounds.size",
// "transform.rotation.z", "path", "colors"…).
using LayerValue = std::variant<double, gfx::Point, gfx::Size, gfx::Rect, gfx::Color, CATransform3D,
                                gfx::Path, std::vector<gfx::Color>, std::vector<double>>;

// The value a fraction `t` of the way from `from` to `to` (t may leave 0…1 for springs and
// overshooting curves). Values of different kinds, and paths of different shapes, jump at the end.
LayerValue interpolate(const LayerValue& from, const LayerValue& to, double t);
// `base` moved by `by` (additive and relative animations); `base` when the kinds differ.
LayerValue add(const LayerValue& base, const LayerValue& by);

}  // namespace platform::ui
