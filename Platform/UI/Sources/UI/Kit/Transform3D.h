#pragma once

#include <Graphics/AffineTransform.h>

#include <cmath>

namespace platform::ui {

// A 4×4 transform of a layer in row-vector form (p' = p·M), as layers compose them: rotations about
// any axis, scales, translations and a perspective term (m34). Drawing projects it onto the plane.
struct CATransform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    static CATransform3D identity() { return {}; }
    static CATransform3D translation(double tx, double ty, double tz = 0) {
        CATransform3D t;
        t.m41 = tx, t.m42 = ty, t.m43 = tz;
        return t;
    }
    static CATransform3D scale(double sx, double sy, double sz = 1) {
        CATransform3D t;
        t.m11 = sx, t.m22 = sy, t.m33 = sz;
        return t;
    }
    // Rotation by `angle` radians about the axis (x, y, z); (0, 0, 1) turns in the plane.
    static CATransform3D rotation(double angle, double x = 0, double y = 0, double z = 1) {
        double len = std::sqrt(x * x + y * y + z * z);
        if (len == 0) return {};
        x /= len, y /= len, z /= len;
        double c = std::cos(angle), s = std::sin(angle), k = 1 - c;
        CATransform3D t;
        t.m11 = c + k * x * x, t.m12 = k * x * y + s * z, t.m13 = k * x * z - s * y;
        t.m21 = k * x * y - s * z, t.m22 = c + k * y * y, t.m23 = k * y * z + s * x;
        t.m31 = k * x * z + s * y, t.m32 = k * y * z - s * x, t.m33 = c + k * z * z;
        return t;
    }
    static CATransform3D fromAffine(const gfx::AffineTransform& a) {
        CATransform3D t;
        t.m11 = a.a, t.m12 = a.b, t.m21 = a.c, t.m22 = a.d, t.m41 = a.tx, t.m42 = a.ty;
        return t;
    }

    // This transform first, then `n`.
    CATransform3D concatenating(const CATransform3D& n) const {
        const double* a = &m11;
        const double* b = &n.m11;
        CATransform3D r;
        double* o = &r.m11;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                double s = 0;
                for (int k = 0; k < 4; ++k) s += a[i * 4 + k] * b[k * 4 + j];
                o[i * 4 + j] = s;
            }
        return r;
    }
    CATransform3D translated(double tx, double ty, double tz = 0) const {
        return translation(tx, ty, tz).concatenating(*this);
    }
    CATransform3D scaled(double sx, double sy, double sz = 1) const {
        return scale(sx, sy, sz).concatenating(*this);
    }
    CATransform3D rotated(double angle, double x = 0, double y = 0, double z = 1) const {
        return rotation(angle, x, y, z).concatenating(*this);
    }

    bool isIdentity() const { return *this == CATransform3D{}; }
    bool isAffine() const {
        return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 && m33 == 1 && m34 == 0 &&
               m43 == 0 && m44 == 1;
    }
    // The plane part: exact for affine transforms; a rotation about x or y shows as its foreshortening.
    gfx::AffineTransform affine() const {
        double w = m44 == 0 ? 1 : m44;
        return {m11 / w, m12 / w, m21 / w, m22 / w, m41 / w, m42 / w};
    }

    friend bool operator==(const CATransform3D&, const CATransform3D&) = default;
};

}  // namespace platform::ui
