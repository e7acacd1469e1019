#pragma once

#include <Graphics/AffineTransform.h>
#include <Graphics/Rect.h>
#include <Graphics/StrokeStyle.h>

#include <vector>

namespace platform::gfx {

enum class RoundedCornerStyle { circular, continuous };

// Radii of the four corners of a rectangle, in points.
struct RectangleCornerRadii {
    double topLeading = 0;
    double bottomLeading = 0;
    double bottomTrailing = 0;
    double topTrailing = 0;
    static RectangleCornerRadii all(double r) { return {r, r, r, r}; }
    friend bool operator==(const RectangleCornerRadii&, const RectangleCornerRadii&) = default;
};

// An outline made of straight lines and cubic Bézier curves. Arcs are stored as curves.
class Path {
public:
    enum class Verb { move, line, cubic, close };
    struct Element {
        Verb verb;
        Point points[3];
        friend bool operator==(const Element&, const Element&) = default;
    };

    Path() = default;

    static Path rect(const Rect& r);
    static Path roundedRect(const Rect& r, double radius,
                            RoundedCornerStyle style = RoundedCornerStyle::circular);
    // Each corner rounded by its own radius, clockwise from the top edge; radii are clamped to fit.
    static Path roundedRect(const Rect& r, const RectangleCornerRadii& radii,
                            RoundedCornerStyle style = RoundedCornerStyle::circular);
    static Path capsule(const Rect& r, RoundedCornerStyle style = RoundedCornerStyle::circular);
    static Path ellipse(const Rect& r);
    // The largest circle centred in `r`.
    static Path circle(const Rect& r);

    void moveTo(Point p);
    void lineTo(Point p);
    void curveTo(Point c1, Point c2, Point end);
    void quadTo(Point control, Point end);
    // A circular arc from `startAngle` to `endAngle` (radians, clockwise on screen when `clockwise`).
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise = true);
    void addRect(const Rect& r);
    void addPath(const Path& other);
    void close();
    // Makes room for this many elements (a path built piece by piece).
    void reserve(std::size_t elements) { elements_.reserve(elements); }

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    Point currentPoint() const { return current_; }
    // Bounds of all points, control points included.
    Rect boundingRect() const;
    // Non-zero winding rule.
    bool contains(Point p) const;
    Path transformed(const AffineTransform& t) const;
    // Total length of the outline (curves measured flattened).
    double length() const;
    // The part of the outline between two fractions of its length (0…1), as an open polyline; the
    // whole path when the fractions span all of it.
    Path trimmed(double from, double to) const;
    // The band that stroking this outline `width` wide would paint, as a path to fill: the union of
    // a quadrilateral per (flattened) segment, the joins and the caps, all wound the same way, so the
    // non-zero rule fills exactly the band (overlaps included) for drawing, clipping, shadows and
    // `contains` alike. Round joins on the gentle bends (under 10°) of flattened curves are bevelled,
    // which leaves out less than 0.2 % of the width.
    Path stroked(double width, StrokeStyle::Cap cap = StrokeStyle::Cap::butt,
                 StrokeStyle::Join join = StrokeStyle::Join::miter, double miterLimit = 10) const;

    friend bool operator==(const Path&, const Path&) = default;

private:
    std::vector<Element> elements_;
    Point current_;
    Point start_;
};

}  // namespace platform::gfx
