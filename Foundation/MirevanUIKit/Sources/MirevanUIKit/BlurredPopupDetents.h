#pragma once

#include <MirevanUIKit/Shapes.h>

#include <CommonTypes/Identifier.h>
#include <UI/AnyView.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

// A resting height of a blurred popup: a function of the container's height, named by an id. Two
// detents are the same detent exactly when their ids are equal; the height functions never count.
struct BlurredPopupPresentationDetent {
    Identifier<BlurredPopupPresentationDetent> id;
    std::function<double(double)> absoluteHeight;

    BlurredPopupPresentationDetent(Identifier<BlurredPopupPresentationDetent> id,
                                   std::function<double(double)> absoluteHeight)
        : id(std::move(id)), absoluteHeight(std::move(absoluteHeight)) {}

    // `fraction` × the container's height, id "relative_<fraction>".
    static BlurredPopupPresentationDetent relative(double fraction);
    // `height` whatever the container, id "absolute_<height>".
    static BlurredPopupPresentationDetent absolute(double height);
    // The full height: the same detent as relative(1.0).
    static BlurredPopupPresentationDetent large();

    friend bool operator==(const BlurredPopupPresentationDetent& a, const BlurredPopupPresentationDetent& b) {
        return a.id == b.id;
    }
};

// The shortest decimal text that reads back as the same double, whole numbers with ".0" (1.0, 0.25, 320.0).
std::string decimalText(double value);

// What popup content publishes to the presenter that shows it. The first non-empty detent list wins.
struct BlurredPopupPresentationDetentsPreference {
    using Value = std::vector<BlurredPopupPresentationDetent>;
    static Value defaultValue();
    static void reduce(Value& value, const Value& next) {
        if (value.empty()) value = next;
    }
};
struct BlurredPopupTransitionsToFullScreenPreference {
    using Value = bool;
    static Value defaultValue() { return false; }
    static void reduce(Value& value, Value next) { value = value || next; }
};
struct BlurredPopupScrollToTopRequiredOffsetPreference {
    using Value = std::optional<double>;
    static Value defaultValue() { return std::nullopt; }
    static void reduce(Value& value, Value next) {
        if (!value) value = next;
    }
};

// A fade of the popup's top edge asked for by its content; the first present request wins.
struct BlurredPopupContentFadePreference {
    using Value = std::optional<FadedEdgeMask::Configuration>;
    static Value defaultValue() { return std::nullopt; }
    static void reduce(Value& value, Value next) {
        if (!value) value = std::move(next);
    }
};

platform::ui::Modifier blurredPopupPresentationDetents(std::vector<BlurredPopupPresentationDetent> detents);
platform::ui::Modifier blurredPopupTransitionsToFullScreen(bool transitions);
platform::ui::Modifier blurredPopupScrollToTopRequiredOffset(std::optional<double> offset);
platform::ui::Modifier blurredPopupContentFade(std::optional<FadedEdgeMask::Configuration> fade);

}  // namespace mirevan
