#pragma once

#include <Graphics/AffineTransform.h>
#include <Graphics/Gradient.h>
#include <Graphics/Path.h>
#include <Graphics/Rect.h>
#include <Graphics/Shadow.h>
#include <Graphics/StrokeStyle.h>

#include <bit>
#include <cstdint>
#include <optional>

namespace platform::gfx {

// Folds drawing values into a 64-bit fingerprint: equal values give equal fingerprints, and a change
// almost surely changes it. For caches and damage tracking, never for anything persisted.
class Hasher {
public:
    std::uint64_t value() const { return h_; }

    Hasher& add(std::uint64_t v) {
        h_ ^= v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2);
        return *this;
    }
    Hasher& add(double v) { return add(std::bit_cast<std::uint64_t>(v)); }
    Hasher& add(bool v) { return add(std::uint64_t(v ? 1 : 2)); }
    Hasher& add(int v) { return add(std::uint64_t(std::uint32_t(v))); }
    Hasher& add(const void* p) { return add(std::uint64_t(reinterpret_cast<std::uintptr_t>(p))); }
    Hasher& add(Point p) { return add(p.x).add(p.y); }
    Hasher& add(Size s) { return add(s.width).add(s.height); }
    Hasher& add(const Rect& r) { return add(r.origin).add(r.size); }
    Hasher& add(const AffineTransform& t) { return add(t.a).add(t.b).add(t.c).add(t.d).add(t.tx).add(t.ty); }
    Hasher& add(const Color& c) { return add(c.r).add(c.g).add(c.b).add(c.a); }
    Hasher& add(const Gradient& g) {
        add(std::uint64_t(g.stops.size()));
        for (const auto& s : g.stops) add(s.color).add(s.location);
        return *this;
    }
    Hasher& add(const Paint& p) {
        add(std::uint64_t(p.index()));
        if (auto* c = std::get_if<Color>(&p)) return add(*c);
        if (auto* l = std::get_if<LinearGradient>(&p))
            return add(l->gradient).add(l->startPoint).add(l->endPoint);
        if (auto* r = std::get_if<RadialGradient>(&p))
            return add(r->gradient).add(r->center).add(r->startRadius).add(r->endRadius);
        const auto& a = std::get<AngularGradient>(p);
        return add(a.gradient).add(a.center).add(a.startAngle).add(a.endAngle);
    }
    Hasher& add(const Path& path) {
        add(std::uint64_t(path.elements().size()));
        for (const auto& e : path.elements()) {
            add(int(e.verb));
            int points = e.verb == Path::Verb::cubic ? 3 : e.verb == Path::Verb::close ? 0 : 1;
            for (int i = 0; i < points; ++i) add(e.points[i]);
        }
        return *this;
    }
    Hasher& add(const StrokeStyle& s) {
        add(s.lineWidth).add(int(s.cap)).add(int(s.join)).add(s.miterLimit);
        for (double d : s.dash) add(d);
        return *this;
    }
    Hasher& add(const Shadow& s) { return add(s.color).add(s.radius).add(s.x).add(s.y); }
    template <class T>
    Hasher& add(const std::optional<T>& v) {
        if (!v) return add(std::uint64_t(0x51ab));
        return add(true).add(*v);
    }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace platform::gfx
