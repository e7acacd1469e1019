#include <Graphics/Path.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform::gfx {

namespace {

constexpr double kPi = std::numbers::pi;

// One corner. `corner` is the rectangle's corner; `inX` and `inY` point from it along the two edges.
void addCorner(Path& path, Point corner, Point alongFirst, Point alongSecond, double r,
               RoundedCornerStyle style) {
    if (r <= 0) {
        path.lineTo(corner);
        return;
    }
    if (style == RoundedCornerStyle::circular) {
        constexpr double k = 0.5522847498;  // cubic approximation of a quarter circle
        Point start = corner + alongFirst * r;
        Point end = corner + alongSecond * r;
        path.lineTo(start);
        path.curveTo(start - alongFirst * (r * k), end - alongSecond * (r * k), end);
        return;
    }
    // Continuous corner: the curve starts further from the corner (about 1.53 r) and eases into the
    // edges, so the curvature grows smoothly instead of jumping at the tangent points.
    double reach = r * 1.528665;
    Point start = corner + alongFirst * reach;
    Point end = corner + alongSecond * reach;
    Point apex = corner + (alongFirst + alongSecond) * (r * 0.29289);
    Point tangent = (alongSecond - alongFirst) * (r * 0.27);  // direction of the outline at the apex
    path.lineTo(start);
    path.curveTo(corner + alongFirst * (r * 0.95), apex - tangent, apex);
    path.curveTo(apex + tangent, corner + alongSecond * (r * 0.95), end);
}

}  // namespace

Path Path::rect(const Rect& r) {
    Path p;
    p.addRect(r);
    return p;
}

Path Path::roundedRect(const Rect& r, double radius, RoundedCornerStyle style) {
    return roundedRect(r, RectangleCornerRadii::all(radius), style);
}

Path Path::roundedRect(const Rect& r, const RectangleCornerRadii& radii, RoundedCornerStyle style) {
    double limit = std::max(0.0, std::min(r.width(), r.height()) / 2);
    // A continuous corner reaches about 1.53 r along each edge; one that would not fit is drawn
    // circular, clamped to half the shorter side.
    struct Corner {
        double radius;
        RoundedCornerStyle style;
        double reach() const { return style == RoundedCornerStyle::continuous ? radius * 1.528665 : radius; }
    };
    auto corner = [&](double v) {
        v = std::max(0.0, v);
        if (style == RoundedCornerStyle::continuous && v * 1.528665 <= limit) return Corner{v, style};
        return Corner{std::min(v, limit), RoundedCornerStyle::circular};
    };
    Corner tl = corner(radii.topLeading), tr = corner(radii.topTrailing);
    Corner br = corner(radii.bottomTrailing), bl = corner(radii.bottomLeading);
    Path p;
    p.moveTo({r.minX() + tl.reach(), r.minY()});
    addCorner(p, {r.maxX(), r.minY()}, {-1, 0}, {0, 1}, tr.radius, tr.style);
    addCorner(p, {r.maxX(), r.maxY()}, {0, -1}, {-1, 0}, br.radius, br.style);
    addCorner(p, {r.minX(), r.maxY()}, {1, 0}, {0, -1}, bl.radius, bl.style);
    addCorner(p, {r.minX(), r.minY()}, {0, 1}, {1, 0}, tl.radius, tl.style);
    p.close();
    return p;
}

Path Path::capsule(const Rect& r, RoundedCornerStyle) {
    return roundedRect(r, std::min(r.width(), r.height()) / 2, RoundedCornerStyle::circular);
}

Path Path::ellipse(const Rect& r) {
    constexpr double k = 0.5522847498;
    double cx = r.midX(), cy = r.midY(), rx = r.width() / 2, ry = r.height() / 2;
    Path p;
    p.moveTo({cx + rx, cy});
    p.curveTo({cx + rx, cy + ry * k}, {cx + rx * k, cy + ry}, {cx, cy + ry});
    p.curveTo({cx - rx * k, cy + ry}, {cx - rx, cy + ry * k}, {cx - rx, cy});
    p.curveTo({cx - rx, cy - ry * k}, {cx - rx * k, cy - ry}, {cx, cy - ry});
    p.curveTo({cx + rx * k, cy - ry}, {cx + rx, cy - ry * k}, {cx + rx, cy});
    p.close();
    return p;
}

Path Path::circle(const Rect& r) {
    double d = std::min(r.width(), r.height());
    return ellipse({r.midX() - d / 2, r.midY() - d / 2, d, d});
}

void Path::moveTo(Point p) {
    elements_.push_back({Verb::move, {p, {}, {}}});
    current_ = start_ = p;
}

void Path::lineTo(Point p) {
    if (elements_.empty()) return moveTo(p);
    elements_.push_back({Verb::line, {p, {}, {}}});
    current_ = p;
}

void Path::curveTo(Point c1, Point c2, Point end) {
    if (elements_.empty()) moveTo(c1);
    elements_.push_back({Verb::cubic, {c1, c2, end}});
    current_ = end;
}

void Path::quadTo(Point control, Point end) {
    Point from = current_;
    curveTo(from + (control - from) * (2.0 / 3), end + (control - end) * (2.0 / 3), end);
}

void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    double sweep = endAngle - startAngle;
    if (clockwise && sweep < 0) sweep += 2 * kPi * std::ceil(-sweep / (2 * kPi));
    if (!clockwise && sweep > 0) sweep -= 2 * kPi * std::ceil(sweep / (2 * kPi));
    Point start{center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
    if (elements_.empty())
        moveTo(start);
    else
        lineTo(start);
    int segments = std::max(1, int(std::ceil(std::abs(sweep) / (kPi / 2) - 1e-9)));
    double step = sweep / segments;
    double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = startAngle;
    for (int i = 0; i < segments; ++i) {
        double b = a + step;
        Point p0{std::cos(a), std::sin(a)}, p1{std::cos(b), std::sin(b)};
        curveTo({center.x + radius * (p0.x - k * p0.y), center.y + radius * (p0.y + k * p0.x)},
                {center.x + radius * (p1.x + k * p1.y), center.y + radius * (p1.y - k * p1.x)},
                {center.x + radius * p1.x, center.y + radius * p1.y});
        a = b;
    }
}

void Path::addRect(const Rect& r) {
    moveTo(r.origin);
    lineTo({r.maxX(), r.minY()});
    lineTo({r.maxX(), r.maxY()});
    lineTo({r.minX(), r.maxY()});
    close();
}

void Path::addPath(const Path& other) {
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
    current_ = other.current_;
    start_ = other.start_;
}

void Path::close() {
    if (elements_.empty()) return;
    elements_.push_back({Verb::close, {}});
    current_ = start_;
}

Rect Path::boundingRect() const {
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const auto& e : elements_) {
        int n = e.verb == Verb::cubic ? 3 : e.verb == Verb::close ? 0 : 1;
        for (int i = 0; i < n; ++i) {
            x0 = std::min(x0, e.points[i].x), y0 = std::min(y0, e.points[i].y);
            x1 = std::max(x1, e.points[i].x), y1 = std::max(y1, e.points[i].y);
        }
    }
    if (x0 > x1) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {
int windingOfSegment(Point a, Point b, Point p) {
    if (a.y <= p.y) {
        if (b.y > p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) > 0) return 1;
    } else if (b.y <= p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < 0) {
        return -1;
    }
    return 0;
}
}  // namespace

bool Path::contains(Point p) const {
    int winding = 0;
    Point current, start;
    for (const auto& e : elements_) {
        switch (e.verb) {
            case Verb::move:
                if (current != start) winding += windingOfSegment(current, start, p);
                current = start = e.points[0];
                break;
            case Verb::line:
                winding += windingOfSegment(current, e.points[0], p);
                current = e.points[0];
                break;
            case Verb::cubic: {
                Point prev = current;
                for (int i = 1; i <= 16; ++i) {  // flattened finely enough for hit testing
                    double t = i / 16.0, u = 1 - t;
                    Point q = current * (u * u * u) + e.points[0] * (3 * u * u * t) +
                              e.points[1] * (3 * u * t * t) + e.points[2] * (t * t * t);
                    winding += windingOfSegment(prev, q, p);
                    prev = q;
                }
                current = e.points[2];
                break;
            }
            case Verb::close:
                winding += windingOfSegment(current, start, p);
                current = start;
                break;
        }
    }
    if (current != start) winding += windingOfSegment(current, start, p);
    return winding != 0;
}

Path Path::transformed(const AffineTransform& t) const {
    Path out = *this;
    for (auto& e : out.elements_)
        for (auto& pt : e.points) pt = t.apply(pt);
    out.current_ = t.apply(current_);
    out.start_ = t.apply(start_);
    return out;
}

namespace {

// The outline as polylines, one per subpath, curves cut into short segments.
struct Polyline {
    std::vector<Point> points;
    bool closed = false;
};

std::vector<Polyline> flattened(const std::vector<Path::Element>& elements) {
    std::vector<Polyline> lines;
    Point current, start;
    auto open = [&] {
        if (lines.empty() || lines.back().closed) lines.push_back({{current}, false});
        return &lines.back().points;
    };
    for (const auto& e : elements) {
        switch (e.verb) {
            case Path::Verb::move:
                current = start = e.points[0];
                lines.push_back({{current}, false});
                break;
            case Path::Verb::line:
                current = e.points[0];
                open()->push_back(current);
                break;
            case Path::Verb::cubic: {
                Point p0 = current, p1 = e.points[0], p2 = e.points[1], p3 = e.points[2];
                auto* points = open();
                constexpr int kSteps = 32;
                for (int i = 1; i <= kSteps; ++i) {
                    double t = double(i) / kSteps, u = 1 - t;
                    points->push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) +
                                      p3 * (t * t * t));
                }
                current = p3;
                break;
            }
            case Path::Verb::close:
                if (!lines.empty() && !lines.back().closed) {
                    if (!(lines.back().points.back() == start)) lines.back().points.push_back(start);
                    lines.back().closed = true;
                }
                current = start;
                break;
        }
    }
    return lines;
}

}  // namespace

double Path::length() const {
    double total = 0;
    for (const auto& line : flattened(elements_))
        for (std::size_t i = 1; i < line.points.size(); ++i)
            total += line.points[i - 1].distance(line.points[i]);
    return total;
}

Path Path::trimmed(double from, double to) const {
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    if (from <= 0 && to >= 1) return *this;
    Path out;
    if (to <= from) return out;
    auto lines = flattened(elements_);
    double total = length();
    double a = from * total, b = to * total, walked = 0;
    for (const auto& polyline : lines) {
        const auto& line = polyline.points;
        bool open = false;
        for (std::size_t i = 1; i < line.size(); ++i) {
            double len = line[i - 1].distance(line[i]);
            double s0 = walked, s1 = walked + len;
            walked = s1;
            if (s1 < a || s0 > b || len == 0) {
                open = open && s0 <= b;
                continue;
            }
            auto at = [&](double s) { return line[i - 1] + (line[i] - line[i - 1]) * ((s - s0) / len); };
            if (!open) out.moveTo(at(std::max(a, s0)));
            open = true;
            out.lineTo(at(std::min(b, s1)));
        }
    }
    return out;
}

namespace {

// Builds a stroke's band out of convex pieces, each added clockwise on screen (positive area with
// y down), so that overlapping pieces add up under the non-zero rule instead of cancelling.
class BandBuilder {
public:
    BandBuilder(double width, StrokeStyle::Cap cap, StrokeStyle::Join join, double miterLimit)
        : half_(width / 2), cap_(cap), join_(join), miterLimit_(miterLimit) {}

    void add(std::vector<Point> points, bool closed) {
        points.erase(
            std::unique(points.begin(), points.end(), [](Point a, Point b) { return a.distance(b) < 1e-9; }),
            points.end());
        if (closed && points.size() > 1 && points.front().distance(points.back()) < 1e-9) points.pop_back();
        if (points.size() == 1) return dot(points[0]);
        std::size_t n = points.size();
        std::size_t segments = closed ? n : n - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            Point a = points[i], b = points[(i + 1) % n];
            bool first = !closed && i == 0, last = !closed && i == segments - 1;
            if (cap_ == StrokeStyle::Cap::square) {
                Point d = direction(a, b) * half_;
                if (first) a = a - d;
                if (last) b = b + d;
            }
            Point offset = normal(a, b) * half_;
            polygon({a + offset, b + offset, b - offset, a - offset});
        }
        for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i)
            joint(points[(i + n - 1) % n], points[i], points[(i + 1) % n]);
        if (!closed && cap_ == StrokeStyle::Cap::round) {
            disc(points.front());
            disc(points.back());
        }
    }

    void reserve(std::size_t elements) { band_.reserve(elements); }
    Path take() { return std::move(band_); }

private:
    static Point direction(Point a, Point b) {
        double d = a.distance(b);
        return {(b.x - a.x) / d, (b.y - a.y) / d};
    }
    static Point normal(Point a, Point b) {
        Point d = direction(a, b);
        return {-d.y, d.x};
    }

    void polygon(std::initializer_list<Point> points) {
        std::vector<Point> p(points);
        double area = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Point &u = p[i], &v = p[(i + 1) % p.size()];
            area += u.x * v.y - v.x * u.y;
        }
        if (std::abs(area) < 1e-12) return;
        if (area < 0) std::reverse(p.begin(), p.end());
        band_.moveTo(p[0]);
        for (std::size_t i = 1; i < p.size(); ++i) band_.lineTo(p[i]);
        band_.close();
    }

    void disc(Point centre) {
        if (half_ <= 0) return;
        band_.moveTo({centre.x + half_, centre.y});
        band_.addArc(centre, half_, 0, 2 * kPi, true);
        band_.close();
    }

    // A lone point: nothing with butt caps, like a drawn stroke.
    void dot(Point p) {
        if (cap_ == StrokeStyle::Cap::round) disc(p);
        if (cap_ == StrokeStyle::Cap::square)
            polygon({{p.x - half_, p.y - half_},
                     {p.x + half_, p.y - half_},
                     {p.x + half_, p.y + half_},
                     {p.x - half_, p.y + half_}});
    }

    // Fills the wedge on the outer side of the corner at `v` between the segments' quadrilaterals.
    void joint(Point before, Point v, Point after) {
        Point in = direction(before, v), out = direction(v, after);
        double cross = in.x * out.y - in.y * out.x;
        double dot = in.x * out.x + in.y * out.y;
        double turn = std::atan2(cross, dot);  // signed angle between the segments
        if (std::abs(turn) < 1e-9) return;
        Point n1 = normal(before, v) * half_, n2 = normal(v, after) * half_;
        // The outer side is the one the outline turns away from.
        Point p1 = turn > 0 ? v - n1 : v + n1, p2 = turn > 0 ? v - n2 : v + n2;
        constexpr double kGentle = 10 * kPi / 180;
        if (join_ == StrokeStyle::Join::round && std::abs(turn) > kGentle) return disc(v);
        if (join_ == StrokeStyle::Join::miter) {
            double halfAngle = (kPi - std::abs(turn)) / 2;  // half the angle between the two segments
            double ratio = 1 / std::sin(halfAngle);
            Point bisector = (p1 - v) + (p2 - v);
            double len = std::hypot(bisector.x, bisector.y);
            if (ratio <= miterLimit_ && len > 1e-12) {
                Point tip = v + bisector * (half_ * ratio / len);
                return polygon({v, p1, tip, p2});
            }
        }
        polygon({v, p1, p2});
    }

    double half_;
    StrokeStyle::Cap cap_;
    StrokeStyle::Join join_;
    double miterLimit_;
    Path band_;
};

}  // namespace

Path Path::stroked(double width, StrokeStyle::Cap cap, StrokeStyle::Join join, double miterLimit) const {
    BandBuilder band(width, cap, join, miterLimit);
    if (width <= 0) return band.take();
    auto lines = flattened(elements_);
    std::size_t points = 0;
    for (const auto& line : lines) points += line.points.size();
    band.reserve(points * 9);  // a quadrilateral and a join per point, five and four elements
    for (auto& line : lines) band.add(std::move(line.points), line.closed);
    return band.take();
}

}  // namespace platform::gfx
