#pragma once

#include <UI/GeometryReader.h>
#include <UI/Preferences.h>

#include <functional>

namespace platform::ui {

// A view's bounds handed up through a preference, resolved later in a geometry reader's own
// coordinates: the views that publish and the view that reads need not share an ancestor's space.
struct RectAnchor {
    Rect window;  // where the view stood in the window at the last layout
    friend bool operator==(const RectAnchor&, const RectAnchor&) = default;
};

// The anchor in the reader's coordinates.
inline Rect resolve(const GeometryProxy& proxy, const RectAnchor& anchor) {
    Rect reader = proxy.frame(coordinate::global());
    return anchor.window.offsetBy(-reader.minX(), -reader.minY());
}

namespace detail {

// Publishes a value made from the bounds of the view, known once it has been placed.
template <PreferenceKey K>
class AnchorPreference final : public ContentModifier {
public:
    AnchorPreference(AnyView c, std::function<typename K::Value(const RectAnchor&)> make)
        : ContentModifier(std::move(c)), make_(std::move(make)) {}
    bool isTransparent() const override { return true; }
    void preferences(PreferenceValues& values, Element& e) const override {
        auto value = values.get<K>();
        K::reduce(value, make_(RectAnchor{e.frame()}));
        values.set<K>(std::move(value));
    }

private:
    std::function<typename K::Value(const RectAnchor&)> make_;
};

}  // namespace detail

// Hands up a value of the key made from the view's bounds anchor, after what its content hands up.
template <PreferenceKey K>
Modifier anchorPreference(std::function<typename K::Value(const RectAnchor&)> make) {
    return Modifier([make](AnyView c) { return AnyView(detail::AnchorPreference<K>(std::move(c), make)); });
}

}  // namespace platform::ui
