#include <Graphics/Painter.h>

#include <Graphics/Hasher.h>
#include <Graphics/Internal/TextLayoutImpl.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace platform::gfx {

struct Painter::Impl {
    Image& target;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::vector<cairo_surface_t*> groups;  // the open layers' surfaces, outermost first
};

namespace {

void appendPath(cairo_t* cr, const Path& path) {
    cairo_new_path(cr);
    for (const auto& e : path.elements()) {
        switch (e.verb) {
            case Path::Verb::move:
                cairo_move_to(cr, e.points[0].x, e.points[0].y);
                break;
            case Path::Verb::line:
                cairo_line_to(cr, e.points[0].x, e.points[0].y);
                break;
            case Path::Verb::cubic:
                cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                               e.points[2].y);
                break;
            case Path::Verb::close:
                cairo_close_path(cr);
                break;
        }
    }
}

void addStops(cairo_pattern_t* pattern, const Gradient& g) {
    for (const auto& s : g.stops)
        cairo_pattern_add_color_stop_rgba(pattern, s.location, s.color.r, s.color.g, s.color.b, s.color.a);
}

// An angular gradient as a mesh of thin wedges around its centre, reaching past every corner of
// `bounds`. Each wedge runs from one angle's colour to the next, so the colours turn smoothly.
cairo_pattern_t* angularPattern(const AngularGradient& g, Point c, const Rect& bounds) {
    double reach = 1;
    for (Point corner : {bounds.origin, Point{bounds.maxX(), bounds.minY()},
                         Point{bounds.minX(), bounds.maxY()}, Point{bounds.maxX(), bounds.maxY()}})
        reach = std::max(reach, corner.distance(c) * 1.5);
    constexpr double kFullTurn = 2 * 3.14159265358979323846;
    double sweep = g.endAngle - g.startAngle;
    // The colour at `from` radians past the start (0…one turn); outside the sweep the nearer end holds.
    auto colorAt = [&](double from) {
        if (sweep <= 0) return g.gradient.colorAt(0);
        if (from <= sweep) return g.gradient.colorAt(from / sweep);
        return g.gradient.colorAt(from - sweep < (kFullTurn - sweep) / 2 ? 1 : 0);
    };
    cairo_pattern_t* mesh = cairo_pattern_create_mesh();
    constexpr int kWedges = 128;
    for (int i = 0; i < kWedges; ++i) {
        double from0 = kFullTurn * i / kWedges, from1 = kFullTurn * (i + 1) / kWedges;
        Color c0 = colorAt(from0), c1 = colorAt(from1);
        // A sliver of overlap hides the seams between wedges.
        double a0 = g.startAngle + from0 - 0.002, a1 = g.startAngle + from1 + 0.002;
        Point p0{c.x + reach * std::cos(a0), c.y + reach * std::sin(a0)};
        Point p1{c.x + reach * std::cos(a1), c.y + reach * std::sin(a1)};
        cairo_mesh_pattern_begin_patch(mesh);
        cairo_mesh_pattern_move_to(mesh, c.x, c.y);
        cairo_mesh_pattern_line_to(mesh, p0.x, p0.y);
        cairo_mesh_pattern_line_to(mesh, p1.x, p1.y);
        cairo_mesh_pattern_line_to(mesh, c.x, c.y);
        cairo_mesh_pattern_set_corner_color_rgba(mesh, 0, c0.r, c0.g, c0.b, c0.a);
        cairo_mesh_pattern_set_corner_color_rgba(mesh, 1, c0.r, c0.g, c0.b, c0.a);
        cairo_mesh_pattern_set_corner_color_rgba(mesh, 2, c1.r, c1.g, c1.b, c1.a);
        cairo_mesh_pattern_set_corner_color_rgba(mesh, 3, c1.r, c1.g, c1.b, c1.a);
        cairo_mesh_pattern_end_patch(mesh);
    }
    return mesh;
}

// Sets the source to `paint` laid over `bounds`; returns the pattern to release, if any.
void setSource(cairo_t* cr, const Paint& paint, const Rect& bounds) {
    if (const auto* color = std::get_if<Color>(&paint)) {
        cairo_set_source_rgba(cr, color->r, color->g, color->b, color->a);
        return;
    }
    cairo_pattern_t* pattern = nullptr;
    auto unit = [&](Point p) {
        return Point{bounds.minX() + p.x * bounds.width(), bounds.minY() + p.y * bounds.height()};
    };
    if (const auto* linear = std::get_if<LinearGradient>(&paint)) {
        Point a = unit(linear->startPoint), b = unit(linear->endPoint);
        pattern = cairo_pattern_create_linear(a.x, a.y, b.x, b.y);
        addStops(pattern, linear->gradient);
    } else if (const auto* radial = std::get_if<RadialGradient>(&paint)) {
        Point c = unit(radial->center);
        pattern = cairo_pattern_create_radial(c.x, c.y, radial->startRadius, c.x, c.y, radial->endRadius);
        addStops(pattern, radial->gradient);
    } else if (const auto* angular = std::get_if<AngularGradient>(&paint)) {
        cairo_pattern_t* mesh = angularPattern(*angular, unit(angular->center), bounds);
        cairo_set_source(cr, mesh);
        cairo_pattern_destroy(mesh);
        return;
    }
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

cairo_surface_t* surfaceFor(const Image& image) {
    return cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.data())), CAIRO_FORMAT_ARGB32,
        image.pixelWidth(), image.pixelHeight(), image.stride());
}

// Drawings kept as images of device pixels, by what was drawn, while they are used: the least
// recently used go once the cache holds more than its budget. Drawing happens on one thread at a time
// per painter; each thread keeps its own caches.
template <class Key>
class RasterCache {
public:
    struct Entry {
        Key key;
        Image image;
        int x = 0, y = 0;  // device pixel of the image's corner, relative to where it is drawn
        std::uint64_t used = 0;
    };

    explicit RasterCache(std::size_t budget) : budget_(budget) {}

    // The entry for `key` (whose fingerprint is `hash`), made by `make` when missing.
    template <class Make>
    const Entry& get(std::uint64_t hash, const Key& key, Make&& make) {
        auto it = entries_.find(hash);
        if (it != entries_.end() && !(it->second.key == key)) {
            bytes_ -= bytes(it->second.image);
            entries_.erase(it);
            it = entries_.end();
        }
        if (it == entries_.end()) {
            Entry e = make();
            e.key = key;
            bytes_ += bytes(e.image);
            it = entries_.emplace(hash, std::move(e)).first;
        }
        it->second.used = ++clock_;
        evict(hash);
        return it->second;
    }

private:
    static std::size_t bytes(const Image& image) {
        return std::size_t(image.pixelWidth()) * std::size_t(image.pixelHeight()) * 4;
    }

    void evict(std::uint64_t keep) {
        while (bytes_ > budget_ && entries_.size() > 1) {
            auto oldest = entries_.end();
            for (auto it = entries_.begin(); it != entries_.end(); ++it)
                if (it->first != keep && (oldest == entries_.end() || it->second.used < oldest->second.used))
                    oldest = it;
            bytes_ -= bytes(oldest->second.image);
            entries_.erase(oldest);
        }
    }

    std::size_t budget_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::size_t bytes_ = 0;
    std::uint64_t clock_ = 0;
};

struct FillKey {
    Path path;
    Paint paint;
    Rect bounds;
    double scaleX, scaleY;
    friend bool operator==(const FillKey&, const FillKey&) = default;
};

RasterCache<FillKey>& fillCache() {
    thread_local RasterCache<FillKey> cache(48u << 20);
    return cache;
}

// A gradient fill in device pixels at a scale.
RasterCache<FillKey>::Entry renderFill(const Path& path, const Paint& paint, const Rect& bounds, double sx,
                                       double sy) {
    Rect box = path.boundingRect();
    int x0 = int(std::floor(box.minX() * sx)), y0 = int(std::floor(box.minY() * sy));
    int x1 = int(std::ceil(box.maxX() * sx)), y1 = int(std::ceil(box.maxY() * sy));
    RasterCache<FillKey>::Entry e{{}, Image(x1 - x0, y1 - y0), x0, y0};
    if (e.image.isNull()) return e;
    cairo_surface_t* surface = surfaceFor(e.image);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -x0, -y0);
    cairo_scale(cr, sx, sy);
    setSource(cr, paint, bounds);
    appendPath(cr, path);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return e;
}

// Text by the layout it draws (a layout never changes) and the scale.
struct TextKey {
    std::uint64_t layout;
    double scaleX, scaleY;
    friend bool operator==(const TextKey&, const TextKey&) = default;
};

RasterCache<TextKey>& textCache() {
    thread_local RasterCache<TextKey> cache(32u << 20);
    return cache;
}

// Where a layout draws, in points from its origin: its lines and whatever ink reaches past them.
Rect inkBox(const TextLayout& text) {
    PangoRectangle ink, logical;
    pango_layout_get_extents(text.impl().layout, &ink, &logical);
    auto rect = [](const PangoRectangle& r) {
        return Rect{double(r.x) / PANGO_SCALE, double(r.y) / PANGO_SCALE, double(r.width) / PANGO_SCALE,
                    double(r.height) / PANGO_SCALE};
    };
    return rect(ink).unionWith(rect(logical));
}

RasterCache<TextKey>::Entry renderText(const TextLayout& text, double sx, double sy) {
    Rect box = inkBox(text);
    // A pixel more on each side for the antialiasing.
    int x0 = int(std::floor(box.minX() * sx)) - 1, y0 = int(std::floor(box.minY() * sy)) - 1;
    int x1 = int(std::ceil(box.maxX() * sx)) + 1, y1 = int(std::ceil(box.maxY() * sy)) + 1;
    RasterCache<TextKey>::Entry e{{}, Image(x1 - x0, y1 - y0), x0, y0};
    if (e.image.isNull()) return e;
    cairo_surface_t* surface = surfaceFor(e.image);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -x0, -y0);
    cairo_scale(cr, sx, sy);
    const Color& c = text.options().color;
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, text.impl().layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return e;
}

// Path shadows, blurred, by what casts them and the scale.
struct ShadowKey {
    Path path;
    Shadow shadow;
    double scaleX, scaleY, scale;
    friend bool operator==(const ShadowKey&, const ShadowKey&) = default;
};

RasterCache<ShadowKey>& shadowCache() {
    thread_local RasterCache<ShadowKey> cache(32u << 20);
    return cache;
}

// Backdrops, blurred, by their pixels and the radius: a backdrop drawn again unchanged (something
// over it changed) is not blurred again.
struct BackdropKey {
    Image pixels;
    double radius;
    friend bool operator==(const BackdropKey& a, const BackdropKey& b) {
        if (a.radius != b.radius || a.pixels.pixelWidth() != b.pixels.pixelWidth() ||
            a.pixels.pixelHeight() != b.pixels.pixelHeight())
            return false;
        return a.pixels.data() == b.pixels.data() ||
               std::memcmp(a.pixels.data(), b.pixels.data(),
                           std::size_t(a.pixels.stride()) * std::size_t(a.pixels.pixelHeight())) == 0;
    }
};

RasterCache<BackdropKey>& backdropCache() {
    thread_local RasterCache<BackdropKey> cache(16u << 20);
    return cache;
}

std::uint64_t pixelHash(const Image& image) {
    std::uint64_t h =
        0xcbf29ce484222325ull ^ std::uint64_t(image.pixelWidth()) << 32 ^ std::uint64_t(image.pixelHeight());
    const std::uint32_t* p = image.data();
    for (std::size_t i = 0, n = std::size_t(image.pixelWidth()) * std::size_t(image.pixelHeight()); i < n;
         ++i)
        h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// Whether the user space maps to device pixels by a scale and a move alone.
bool isAxisAligned(const cairo_matrix_t& m) {
    return m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0;
}

// Draws a cached image with its corner at device pixel (x, y), under the current clip.
void composite(cairo_t* cr, const Image& image, double x, double y) {
    cairo_surface_t* source = surfaceFor(image);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, source, x, y);
    cairo_rectangle(cr, x, y, image.pixelWidth(), image.pixelHeight());
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(source);
}

// Fills and texts no larger than this many pixels go through the caches.
constexpr double kCachedFillPixels = 2048.0 * 2048.0;

}  // namespace

Painter::Painter(Image& target) : impl_(std::make_unique<Impl>(Impl{target, nullptr, nullptr, {}})) {
    impl_->surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(target.mutableData()), CAIRO_FORMAT_ARGB32, target.pixelWidth(),
        target.pixelHeight(), target.stride());
    impl_->cr = cairo_create(impl_->surface);
    cairo_scale(impl_->cr, target.scale(), target.scale());
}

Painter::~Painter() {
    cairo_destroy(impl_->cr);
    cairo_surface_flush(impl_->surface);
    cairo_surface_destroy(impl_->surface);
}

Image& Painter::target() {
    return impl_->target;
}
void Painter::save() {
    cairo_save(impl_->cr);
}
void Painter::restore() {
    cairo_restore(impl_->cr);
}
void Painter::translate(double x, double y) {
    cairo_translate(impl_->cr, x, y);
}

void Painter::concat(const AffineTransform& t) {
    cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(impl_->cr, &m);
}

void Painter::clip(const Path& path) {
    appendPath(impl_->cr, path);
    cairo_clip(impl_->cr);
}

void Painter::clear(Color color) {
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_reset_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Painter::clear(const Rect& area, Color color) {
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_rectangle(cr, area.minX(), area.minY(), area.width(), area.height());
    cairo_fill(cr);
    cairo_restore(cr);
}

bool Painter::isVisible(const Rect& area) {
    double x0, y0, x1, y1;
    cairo_clip_extents(impl_->cr, &x0, &y0, &x1, &y1);
    return area.maxX() > x0 && area.minX() < x1 && area.maxY() > y0 && area.minY() < y1;
}

void Painter::fill(const Path& path, const Paint& paint, const Rect& bounds) {
    cairo_t* cr = impl_->cr;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (!std::holds_alternative<Color>(paint) && isAxisAligned(m)) {
        Rect box = path.boundingRect();
        if (box.width() * m.xx * box.height() * m.yy <= kCachedFillPixels) {
            if (!isVisible(box)) return;
            Rect over = bounds.isEmpty() ? box : bounds;
            std::uint64_t hash = Hasher().add(path).add(paint).add(over).add(m.xx).add(m.yy).value();
            const auto& e = fillCache().get(hash, FillKey{path, paint, over, m.xx, m.yy},
                                            [&] { return renderFill(path, paint, over, m.xx, m.yy); });
            if (e.image.isNull()) return;
            // At whole device pixels, wherever the fill lies: the same fill always gives the same pixels.
            composite(cr, e.image, std::round(m.x0) + e.x, std::round(m.y0) + e.y);
            return;
        }
    }
    cairo_save(cr);
    setSource(cr, paint, bounds.isEmpty() ? path.boundingRect() : bounds);
    appendPath(cr, path);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Painter::stroke(const Path& path, const Paint& paint, const StrokeStyle& style, const Rect& bounds) {
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    setSource(cr, paint, bounds.isEmpty() ? path.boundingRect() : bounds);
    appendPath(cr, path);
    cairo_set_line_width(cr, style.lineWidth);
    cairo_set_line_cap(cr, style.cap == StrokeStyle::Cap::round    ? CAIRO_LINE_CAP_ROUND
                           : style.cap == StrokeStyle::Cap::square ? CAIRO_LINE_CAP_SQUARE
                                                                   : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, style.join == StrokeStyle::Join::round   ? CAIRO_LINE_JOIN_ROUND
                            : style.join == StrokeStyle::Join::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                     : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, style.miterLimit);
    if (!style.dash.empty()) cairo_set_dash(cr, style.dash.data(), int(style.dash.size()), 0);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Painter::drawImage(const Image& image, const Rect& destination, ImageInterpolation interpolation) {
    if (image.isNull() || destination.isEmpty()) return;
    cairo_t* cr = impl_->cr;
    cairo_surface_t* source = surfaceFor(image);
    cairo_save(cr);
    cairo_rectangle(cr, destination.minX(), destination.minY(), destination.width(), destination.height());
    cairo_clip(cr);
    cairo_translate(cr, destination.minX(), destination.minY());
    cairo_scale(cr, destination.width() / image.pixelWidth(), destination.height() / image.pixelHeight());
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_filter_t filter = interpolation == ImageInterpolation::none  ? CAIRO_FILTER_NEAREST
                            : interpolation == ImageInterpolation::low ? CAIRO_FILTER_BILINEAR
                                                                       : CAIRO_FILTER_GOOD;
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(source);
}

void Painter::drawText(const TextLayout& text, Point origin) {
    cairo_t* cr = impl_->cr;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (isAxisAligned(m)) {
        Rect box = inkBox(text);
        if (box.width() * m.xx * box.height() * m.yy <= kCachedFillPixels) {
            if (!isVisible(box.offsetBy(origin.x, origin.y))) return;
            TextKey key{text.identity(), m.xx, m.yy};
            std::uint64_t hash = Hasher().add(key.layout).add(m.xx).add(m.yy).value();
            const auto& e = textCache().get(hash, key, [&] { return renderText(text, m.xx, m.yy); });
            if (e.image.isNull()) return;
            // At whole device pixels, as fills are: a text drawn again gives the same pixels.
            double x = m.x0 + origin.x * m.xx, y = m.y0 + origin.y * m.yy;
            composite(cr, e.image, std::round(x) + e.x, std::round(y) + e.y);
            return;
        }
    }
    const Color& c = text.options().color;
    cairo_save(cr);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_show_layout(cr, text.impl().layout);
    cairo_restore(cr);
}

void Painter::drawShadow(const Path& path, const Shadow& shadow) {
    if (shadow.color.a <= 0) return;
    cairo_t* cr = impl_->cr;
    double scale = impl_->target.scale();
    double pad = std::ceil(shadow.radius * 3) + 1;
    Rect box = path.boundingRect();
    // Draw the silhouette into a small image in device pixels, blur it, then composite it back.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double sx = std::hypot(m.xx, m.yx) / scale, sy = std::hypot(m.xy, m.yy) / scale;
    int w = int(std::ceil((box.width() + 2 * pad) * scale * sx)),
        h = int(std::ceil((box.height() + 2 * pad) * scale * sy));
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return;
    std::uint64_t hash = Hasher().add(path).add(shadow).add(sx).add(sy).add(scale).value();
    const auto& cached = shadowCache().get(hash, ShadowKey{path, shadow, sx, sy, scale}, [&] {
        Image silhouette(w, h, scale);
        {
            Painter p(silhouette);
            p.concat(AffineTransform::scale(sx, sy));
            p.translate(pad - box.minX(), pad - box.minY());
            p.fill(path, shadow.color);
        }
        return RasterCache<ShadowKey>::Entry{{}, silhouette.blurred(shadow.radius * std::max(sx, sy))};
    });
    const Image& blurred = cached.image;
    cairo_save(cr);
    cairo_translate(cr, box.minX() - pad + shadow.x, box.minY() - pad + shadow.y);
    cairo_scale(cr, 1 / sx, 1 / sy);
    drawImage(blurred, {0, 0, w / scale, h / scale});
    cairo_restore(cr);
}

void Painter::blurBehind(const Path& path, double radius, std::optional<Color> tint) {
    if (radius <= 0) {
        if (tint) fill(path, *tint);
        return;
    }
    cairo_t* cr = impl_->cr;
    cairo_surface_t* base = impl_->surface;
    cairo_surface_flush(base);
    int w = cairo_image_surface_get_width(base), h = cairo_image_surface_get_height(base);
    int stride = cairo_image_surface_get_stride(base);
    const unsigned char* data = cairo_image_surface_get_data(base);
    if (!data || w <= 0 || h <= 0) return;

    // Only the pixels under the path and inside the clip, with a margin for the blur's reach, are
    // copied and blurred.
    auto deviceBox = [cr](double x0, double y0, double x1, double y1) {
        double corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
        std::array<double, 4> box{1e18, 1e18, -1e18, -1e18};
        for (auto& c : corners) {
            cairo_user_to_device(cr, &c[0], &c[1]);
            box = {std::min(box[0], c[0]), std::min(box[1], c[1]), std::max(box[2], c[0]),
                   std::max(box[3], c[1])};
        }
        return box;
    };
    appendPath(cr, path);
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    cairo_new_path(cr);
    auto shape = deviceBox(x0, y0, x1, y1);
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    auto clip = deviceBox(x0, y0, x1, y1);
    double margin = std::ceil(radius * impl_->target.scale() * 3) + 1;
    int left = std::clamp(int(std::floor(std::max(shape[0], clip[0]) - margin)), 0, w),
        top = std::clamp(int(std::floor(std::max(shape[1], clip[1]) - margin)), 0, h);
    int right = std::clamp(int(std::ceil(std::min(shape[2], clip[2]) + margin)), 0, w),
        bottom = std::clamp(int(std::ceil(std::min(shape[3], clip[3]) + margin)), 0, h);
    if (right <= left || bottom <= top) return;
    Image region(right - left, bottom - top, impl_->target.scale());
    std::uint32_t* out = region.mutableData();
    for (int y = top; y < bottom; ++y)
        std::memcpy(out + std::size_t(y - top) * std::size_t(right - left),
                    data + std::size_t(y) * std::size_t(stride) + std::size_t(left) * 4,
                    std::size_t(right - left) * 4);
    // Inside layers, what lies behind is the screen with what each open layer has drawn so far on top.
    if (!impl_->groups.empty()) {
        cairo_surface_t* into = surfaceFor(region);
        cairo_t* over = cairo_create(into);
        for (cairo_surface_t* group : impl_->groups) {
            cairo_surface_flush(group);
            double gx = 0, gy = 0;
            cairo_surface_get_device_offset(group, &gx, &gy);
            // A group's pixel (0, 0) is at device point (-gx, -gy).
            cairo_set_source_surface(over, group, -gx - left, -gy - top);
            cairo_paint(over);
        }
        cairo_destroy(over);
        cairo_surface_flush(into);
        cairo_surface_destroy(into);
    }
    const auto& cached = backdropCache().get(
        Hasher().add(pixelHash(region)).add(radius).value(), BackdropKey{region, radius}, [&] {
            return RasterCache<BackdropKey>::Entry{{}, region.blurred(radius)};
        });
    const Image& blurred = cached.image;
    cairo_surface_t* source = surfaceFor(blurred);
    cairo_save(cr);
    appendPath(cr, path);
    cairo_clip(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, source, left, top);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(source);
    if (tint) fill(path, *tint);
}

void Painter::beginLayer() {
    cairo_push_group(impl_->cr);
    impl_->groups.push_back(cairo_get_group_target(impl_->cr));
}

void Painter::endLayer(double opacity, BlendMode mode) {
    cairo_t* cr = impl_->cr;
    cairo_pop_group_to_source(cr);
    impl_->groups.pop_back();
    if (mode == BlendMode::normal) {
        cairo_paint_with_alpha(cr, opacity);
        return;
    }
    cairo_save(cr);
    cairo_set_operator(cr,
                       mode == BlendMode::destinationOut ? CAIRO_OPERATOR_DEST_OUT : CAIRO_OPERATOR_DEST_IN);
    cairo_paint_with_alpha(cr, opacity);
    cairo_restore(cr);
}

void Painter::beginMask() {
    cairo_push_group(impl_->cr);
    impl_->groups.push_back(cairo_get_group_target(impl_->cr));
}

void Painter::endMasked() {
    cairo_t* cr = impl_->cr;
    cairo_pattern_t* mask = cairo_pop_group(cr);
    cairo_pop_group_to_source(cr);
    impl_->groups.resize(impl_->groups.size() -
                         std::min<std::size_t>(impl_->groups.size(), 2));  // mask and masked
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
}

}  // namespace platform::gfx
