#pragma once

#include <UI/Primitive.h>
#include <UI/StandardEnvironment.h>

#include <Graphics/BlendMode.h>
#include <Graphics/Path.h>
#include <Graphics/Shadow.h>

namespace platform::ui {

// Layout.
Modifier padding(double all = 16);
Modifier padding(EdgeInsets insets);
Modifier padding(EdgeSet edges, double length = 16);
Modifier frame(std::optional<double> width, std::optional<double> height, Alignment alignment = {});
struct FlexibleFrame {
    std::optional<double> minWidth = {};
    std::optional<double> idealWidth = {};
    std::optional<double> maxWidth = {};
    std::optional<double> minHeight = {};
    std::optional<double> idealHeight = {};
    std::optional<double> maxHeight = {};
    Alignment alignment = {};
};
Modifier frame(const FlexibleFrame& f);
Modifier fixedSize(bool horizontal = true, bool vertical = true);
enum class ContentMode { fit, fill };
// Keeps the ratio width / height; without a ratio, the content's ideal one.
Modifier aspectRatio(std::optional<double> ratio, ContentMode mode = ContentMode::fit);
Modifier offset(double x, double y);
Modifier position(double x, double y);
Modifier overlay(AnyView view, Alignment alignment = {});
Modifier background(AnyView view, Alignment alignment = {});
Modifier layoutPriority(double priority);
Modifier ignoresSafeArea(SafeAreaRegions regions = SafeAreaRegions::all, EdgeSet edges = EdgeSet::all());
// Places `view` at an edge inside the safe area and moves the content's safe area past it.
Modifier safeAreaInset(Edge edge, AnyView view, double spacing = 0, Alignment alignment = {});
Modifier coordinateSpace(std::string name);
Modifier hidden();

// Drawing.
Modifier opacity(double value);
Modifier cornerRadius(double radius, gfx::RoundedCornerStyle style = gfx::RoundedCornerStyle::circular);
Modifier clipShape(std::function<gfx::Path(const Rect&)> shape);
Modifier clipped();
Modifier shadow(gfx::Shadow shadow);
Modifier border(gfx::Paint paint, double width = 1);
Modifier zIndex(double value);
Modifier mask(AnyView view, Alignment alignment = {});
Modifier rotationEffect(double radians, Point anchor = {0.5, 0.5});
Modifier scaleEffect(double sx, double sy, Point anchor = {0.5, 0.5});
// Composites the view (its subtree drawn as one layer) onto what lies under it with `mode`.
Modifier blendMode(gfx::BlendMode mode);
// Blurs what the view draws, children included, by `radius` points.
Modifier blur(double radius);
// Blurs what lies behind the view's bounds, then tints it (a material background).
Modifier backdropBlur(double radius, std::optional<gfx::Color> tint = std::nullopt);

// Input and accessibility.
Modifier onTapGesture(std::function<void()> action);
Modifier allowsHitTesting(bool enabled);
Modifier disabled(bool isDisabled);
Modifier accessibilityIdentifier(std::string identifier);
Modifier accessibilityLabel(std::string label);

// Environment.
Modifier font(gfx::Font font);
Modifier foregroundColor(gfx::Color color);
Modifier foregroundStyle(gfx::Paint paint);
Modifier lineLimit(std::optional<int> lines);
Modifier multilineTextAlignment(gfx::TextAlignment alignment);
Modifier truncationMode(gfx::TruncationMode mode);
Modifier lineSpacing(double spacing);
Modifier tint(std::optional<gfx::Color> color);
Modifier accentColor(std::optional<gfx::Color> color);
Modifier transformEnvironment(std::function<void(EnvironmentValues&)> transform);
template <EnvironmentKey K>
Modifier environment(typename K::Value value) {
    return transformEnvironment([value](EnvironmentValues& env) { env.set<K>(value); });
}
template <class T>
Modifier environmentObject(std::shared_ptr<T> object) {
    return transformEnvironment([object](EnvironmentValues& env) { env.setObject<T>(object); });
}

// Identity: a different id makes a different view (its state starts afresh).
Modifier id(ViewId value);

}  // namespace platform::ui
