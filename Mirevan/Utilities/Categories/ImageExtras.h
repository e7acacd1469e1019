#pragma once

#include <Graphics/AffineTransform.h>
#include <Graphics/Color.h>
#include <Graphics/Image.h>
#include <Graphics/Path.h>
#include <Graphics/Rect.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIRectCorner.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class UIView;
}

// Drawing helpers over images: aspect-fill scaling and cropping, solid and gradient images, corner
// rounding, egg-shaped masks, tinting, overlays, the watermark band and the darkest colour of a
// picture. Sizes are in points; an image's scale maps them to its pixels.
namespace mirevan {

using platform::gfx::Color;
using platform::gfx::Image;
using platform::gfx::Rect;
using platform::gfx::Size;

// Corners as the image helpers name them (a different bit order from the platform's corner set).
struct QZImageCorner {
    static constexpr int topRight = 1, bottomRight = 2, topLeft = 4, bottomLeft = 8, all = 15;
};
// The platform's corner set for image corner flags (bits above the four are ignored).
platform::ui::UIRectCorner rectCornersForImageCorners(int imageCorners);

// The pixel scale of the main screen: its first window scene's, else 3.
double mainScreenScale();

// The rectangle the image fills, aspect kept and centred, in a target of `size`; parts may lie outside.
Rect rectForScalingAndCropping(const Image& image, Size size);
// The image aspect-filled and cropped to `size`, at `scale` (the main screen's by default).
Image imageByScalingAndCropping(const Image& image, Size size, std::optional<double> scale = {});
// The image unscaled and centred on an opaque black canvas of `size`, at the image's scale.
Image imageByCropping(const Image& image, Size size);
// The image stretched to `size`, at scale 1.
Image imageByScaling(const Image& image, Size size);
// Aspect kept; the width of a height-scaled image is rounded up to a whole point.
Image imageByScalingToWidth(const Image& image, double width);
Image imageByScalingToHeight(const Image& image, double height);
// The image's size scaled to fit inside the frame.
Size sizeToFitFrame(const Image& image, const Rect& frame);

// Aspect-filled to a 2r square and rounded by r − 1.
Image imageByMakingCircle(const Image& image, double radius);
// The image clipped with the flagged corners (QZImageCorner) rounded.
Image imageByRoundingCorners(const Image& image, int imageCorners, double radius);
Image imageByRoundingAllCorners(const Image& image, double radius);
// The image clipped to a rectangle whose corners are quarter ellipses of `ovalSize`; scale 1. A zero
// oval keeps the whole rectangle.
Image makeRoundCornerImage(const Image& image, Size ovalSize);

// The colour of the pixel under a point; nothing outside the image.
std::optional<Color> colorAtPixel(const Image& image, platform::gfx::Point point);
// The image's pixels that are neither transparent, pure white nor pure black, packed row by row into
// the largest square they fill; an empty image when none are.
Image processedImage(const Image& image);
// The image reduced to 2 × 2 pixels.
Image fourPixelImage(const Image& image);
// The darkest of the four reduced colours of the processed image, tuned; black when none is left.
Color darkestColor(const Image& image);

// The image shrunk by `inset` on every side with `overlay` over the whole canvas, at scale 2.
Image imageWithInsetOverlaying(const Image& image, double inset, const Image& overlay);
// The image aspect-filled to the mask's size and clipped by the mask's alpha; scale 1. A null mask
// answers the image.
Image imageWithMaskingImage(const Image& image, const Image& mask);
// The image masked by a style's egg (0 chat, 1 medium, any other profile); the image as it is when
// the bundle lacks the mask.
Image imageByOverlayingWithStyle(const Image& image, int maskStyle);
// `color` in the shape of the image's alpha, at the main screen's scale.
Image tintedImage(const Image& image, const Color& color, std::optional<double> scale = {});
// The "watermark" asset centred in the bottom band of its own height, the rest of the band black.
Image watermarkedImage(const Image& image);
// `overlay` centred at its own size over the image. A null overlay answers the image.
Image imageWithCenteredOverlay(const Image& image, const Image& overlay);

// A solid image of `size` at the main screen's scale: a plain rectangle unless rounding is asked for
// and a corner is flagged.
Image imageWithColor(const Color& color, Size size, bool roundedCorners = false, int imageCorners = 0,
                     double radius = 4, std::optional<double> scale = {});
Image imageWithSolidColor(const Color& color, Size size);
// A (2r + 1)-point square rounded by r, meant to be stretched with caps of r on every side.
struct StretchableImage {
    Image image;
    double capInset = 0;
};
StretchableImage imageWithSolidColor(const Color& color, double cornerRadius);

// Masks the view's layer with the rounded rectangle of its bounds.
void setMaskTo(platform::ui::UIView& view, platform::ui::UIRectCorner corners, double cornerRadius);

// The egg masks' sizes: 30 × 35, 42 × 50 and 116 × 135 for styles 0, 1, 2; 1 for any other style.
double helperWidthForStyle(int maskStyle);
double helperHeightForStyle(int maskStyle);
// The style's outline image; nothing for any other style.
std::optional<Image> maskOutlineForStyle(int maskStyle);

// A vertical gradient of the colours from top to bottom, at scale 1.
Image gradientWithColors(const std::vector<Color>& colors, Size size);
// The two colours (top, bottom) of a gradient code: max(code, 0) modulo 5 picks the pair.
std::vector<Color> colorsForGradientPictureCode(long code);
Image gradientWithIndex(long code, Size size);
// A placeholder image name, "blanc_img_1" to "blanc_img_5", picked by a hash of the key.
std::string pictureCodeForKey(const std::string& key);
// What the main screen shows: every window of the first window scene, drawn after pending updates;
// an empty image without a scene.
Image fullScreenShot();
// A rounded rectangle inset by `pinWidth` on the left with a pin whose tip is at (0, 15).
platform::gfx::Path imageMaskPath(const Rect& frame, double pinWidth, double radius);

// --- images with their orientation

// The image drawn upright, aspect kept and centred, into a transparent canvas of `size` points at the
// main screen's scale; the bands it leaves stay transparent.
platform::ui::UIImage aspectFitted(const platform::ui::UIImage& image, Size size);
// From the image's displayed points to its stored bitmap's, for the quarter and half turns; identity
// for up and every mirrored orientation (those are cropped as if unturned).
platform::gfx::AffineTransform cropTransform(const platform::ui::UIImage& image);
// The part of the stored bitmap under `rect` (points, as displayed), clipped to the bitmap, with the
// image's scale and orientation; none for an image without a bitmap or a rectangle outside it.
std::optional<platform::ui::UIImage> cropped(const platform::ui::UIImage& image, const Rect& rect);
// The main bundle's file "<resource>.<type>" read afresh each time (no named-image cache), with its
// EXIF orientation; none when missing or unreadable.
std::optional<platform::ui::UIImage> mainBundleImage(std::string_view resource, std::string_view type);
inline std::optional<platform::ui::UIImage> bundleImage(std::string_view named, std::string_view ofType) {
    return mainBundleImage(named, ofType);
}

}  // namespace mirevan
