#pragma once

#include <Graphics/Size.h>
#include <UI/Toggle.h>

namespace mirevan {

// The kit's on/off switch: a capsule track, faint white when off and a green gradient when on, with
// a white handle that slides to the trailing end and glows while on. While blocked or in progress a
// spinner shows in the handle; a blocked switch ignores taps. Bordered, it fills a blurred row whose
// whole surface toggles.
class SwitchToggleStyle final : public platform::ui::ToggleStyle {
public:
    struct Size {
        platform::gfx::Size toggleSize;
        double handleInset = 1;
        double borderInset = 15;
        double spinnerInset = 4;
        static Size regular() { return {{50, 24}, 1, 15, 4}; }
        static Size small() { return {{30, 16}, 1, 9, 2}; }
        friend bool operator==(const Size&, const Size&) = default;
    };
    static constexpr double kToggleDuration = 0.3;

    explicit SwitchToggleStyle(bool isBordered = false, Size size = Size::regular(), bool isBlocked = false,
                               bool isInProgress = false)
        : isBordered(isBordered), size(size), isBlocked(isBlocked), isInProgress(isInProgress) {}

    bool isBordered;
    Size size;
    bool isBlocked;
    bool isInProgress;

    platform::ui::AnyView makeBody(
        const platform::ui::ToggleStyleConfiguration& configuration) const override;
};

}  // namespace mirevan
