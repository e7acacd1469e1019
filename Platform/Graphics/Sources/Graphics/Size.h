#pragma once

namespace platform::gfx {

// A width and a height in points.
struct Size {
    double width = 0;
    double height = 0;

    friend Size operator*(Size s, double k) { return {s.width * k, s.height * k}; }
    friend bool operator==(Size, Size) = default;

    bool isEmpty() const { return width <= 0 || height <= 0; }
};

}  // namespace platform::gfx
