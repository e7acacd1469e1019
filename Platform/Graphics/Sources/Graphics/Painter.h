#pragma once

#include <Graphics/AffineTransform.h>
#include <Graphics/BlendMode.h>
#include <Graphics/Gradient.h>
#include <Graphics/Image.h>
#include <Graphics/Path.h>
#include <Graphics/Shadow.h>
#include <Graphics/StrokeStyle.h>
#include <Graphics/TextLayout.h>

#include <memory>

namespace platform::gfx {

// Draws into an image. Coordinates are points; the image's scale maps them to pixels.
class Painter {
public:
    explicit Painter(Image& target);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void save();
    void restore();
    void translate(double x, double y);
    void concat(const AffineTransform& t);
    void clip(const Path& path);
    // Clears the whole target, ignoring the clip.
    void clear(Color color = Color::clear());
    // Sets what lies in `area` and inside the clip to `color`.
    void clear(const Rect& area, Color color);
    // Whether anything drawn in `area` (user space) could show inside the clip.
    bool isVisible(const Rect& area);

    // Gradients are laid over `bounds` (the path's bounds when empty). A gradient fill under a plain
    // scale is drawn from a cache at whole pixels, so the same fill costs a copy the next time.
    void fill(const Path& path, const Paint& paint, const Rect& bounds = {});
    void stroke(const Path& path, const Paint& paint, const StrokeStyle& style, const Rect& bounds = {});
    void drawImage(const Image& image, const Rect& destination,
                   ImageInterpolation interpolation = ImageInterpolation::high);
    // Text in its layout's colours; `origin` is the top-leading corner of the layout.
    void drawText(const TextLayout& text, Point origin);
    // The path's silhouette, blurred and offset, in the shadow's colour.
    void drawShadow(const Path& path, const Shadow& shadow);
    // Blurs what is already drawn under `path` and tints it.
    // Inside layers, what is behind is the target with the open layers drawn over it.
    void blurBehind(const Path& path, double radius, std::optional<Color> tint = std::nullopt);

    // Layers: drawing between begin and end is composited at once with an opacity and a blend mode,
    // or through the alpha of a mask drawn between beginMask and endMasked.
    void beginLayer();
    void endLayer(double opacity = 1, BlendMode mode = BlendMode::normal);
    void beginMask();
    void endMasked();

    Image& target();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gfx
