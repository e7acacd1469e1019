#include <Mirevan/Utilities/Categories/ImageExtras.h>

#include <Mirevan/Utilities/Categories/QZColor.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <Core/Bundle.h>
#include <Graphics/Gradient.h>
#include <Graphics/Painter.h>
#include <Logger/Logger.h>
#include <UI/ImageView.h>
#include <UI/Kit/CAShapeLayer.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIView.h>
#include <UI/Kit/UIWindow.h>
#include <UI/Kit/UIWindowScene.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

// A transparent canvas of `size` points at `scale`; at least one pixel each way.
Image imageExtrasCanvas(Size size, double scale) {
    const int w = std::max(1, int(std::lround(size.width * scale)));
    const int h = std::max(1, int(std::lround(size.height * scale)));
    return Image(w, h, scale);
}

Image imageExtrasCanvasOrLog(const Image& source, Size size, double scale) {
    if (source.isNull() || size.isEmpty()) {
        LogError("Could not scale image: " + std::to_string(source.pixelWidth()) + "x" +
                 std::to_string(source.pixelHeight()));
        return {};
    }
    return imageExtrasCanvas(size, scale);
}

gfx::RectangleCornerRadii imageExtrasRadii(ui::UIRectCorner corners, double radius) {
    gfx::RectangleCornerRadii radii;
    if (corners.contains(ui::UIRectCorner::topLeft())) radii.topLeading = radius;
    if (corners.contains(ui::UIRectCorner::topRight())) radii.topTrailing = radius;
    if (corners.contains(ui::UIRectCorner::bottomLeft())) radii.bottomLeading = radius;
    if (corners.contains(ui::UIRectCorner::bottomRight())) radii.bottomTrailing = radius;
    return radii;
}

std::optional<Image> imageExtrasAsset(const char* name) {
    return ui::imageNamed(name, commonAssets());
}

double imageExtrasBrightness(const Color& c) {
    return std::max({c.r, c.g, c.b});
}

}  // namespace

ui::UIRectCorner rectCornersForImageCorners(int imageCorners) {
    std::uint8_t raw = 0;
    if (imageCorners & QZImageCorner::topRight) raw |= ui::UIRectCorner::kTopRight;
    if (imageCorners & QZImageCorner::bottomRight) raw |= ui::UIRectCorner::kBottomRight;
    if (imageCorners & QZImageCorner::topLeft) raw |= ui::UIRectCorner::kTopLeft;
    if (imageCorners & QZImageCorner::bottomLeft) raw |= ui::UIRectCorner::kBottomLeft;
    return {raw};
}

double mainScreenScale() {
    for (const auto& scene : ui::UIApplication::shared().connectedScenes())
        if (auto windowScene = std::dynamic_pointer_cast<ui::UIWindowScene>(scene))
            return windowScene->screen().scale();
    return 3;
}

Rect rectForScalingAndCropping(const Image& image, Size size) {
    const Size imageSize = image.size();
    if (imageSize == size || imageSize.isEmpty()) return {{0, 0}, size};
    const double wf = size.width / imageSize.width;
    const double hf = size.height / imageSize.height;
    const double factor = std::max(wf, hf);
    const Size scaled = imageSize * factor;
    Rect rect{{0, 0}, scaled};
    if (wf < hf)
        rect.origin.x = (size.width - scaled.width) / 2;
    else if (wf > hf)
        rect.origin.y = (size.height - scaled.height) / 2;
    return rect;
}

Image imageByScalingAndCropping(const Image& image, Size size, std::optional<double> scale) {
    Image canvas = imageExtrasCanvasOrLog(image, size, scale.value_or(mainScreenScale()));
    if (canvas.isNull()) return canvas;
    gfx::Painter painter(canvas);
    painter.drawImage(image, rectForScalingAndCropping(image, size));
    return canvas;
}

Image imageByCropping(const Image& image, Size size) {
    Image canvas = imageExtrasCanvasOrLog(image, size, image.scale());
    if (canvas.isNull()) return canvas;
    canvas.fill(Color::black());
    gfx::Painter painter(canvas);
    const Size imageSize = image.size();
    painter.drawImage(
        image, {{(size.width - imageSize.width) / 2, (size.height - imageSize.height) / 2}, imageSize});
    return canvas;
}

Image imageByScaling(const Image& image, Size size) {
    Image canvas = imageExtrasCanvasOrLog(image, size, 1);
    if (canvas.isNull()) return canvas;
    gfx::Painter painter(canvas);
    painter.drawImage(image, {{0, 0}, size});
    return canvas;
}

Image imageByScalingToWidth(const Image& image, double width) {
    const Size s = image.size();
    if (s.isEmpty()) return imageExtrasCanvasOrLog(image, {}, 1);
    return imageByScalingAndCropping(image, {width, s.height * width / s.width}, image.scale());
}

Image imageByScalingToHeight(const Image& image, double height) {
    const Size s = image.size();
    if (s.isEmpty()) return imageExtrasCanvasOrLog(image, {}, 1);
    return imageByScalingAndCropping(image, {std::ceil(s.width * height / s.height), height}, image.scale());
}

Size sizeToFitFrame(const Image& image, const Rect& frame) {
    const Size s = image.size();
    if (s.isEmpty()) return {};
    return s * std::min(frame.width() / s.width, frame.height() / s.height);
}

Image imageByMakingCircle(const Image& image, double radius) {
    const Image square = imageByScalingAndCropping(image, {2 * radius, 2 * radius});
    return imageByRoundingAllCorners(square, radius - 1);
}

Image imageByRoundingCorners(const Image& image, int imageCorners, double radius) {
    if (image.isNull()) return {};
    Image canvas = imageExtrasCanvas(image.size(), image.scale());
    gfx::Painter painter(canvas);
    const Rect bounds{{0, 0}, image.size()};
    painter.clip(
        gfx::Path::roundedRect(bounds, imageExtrasRadii(rectCornersForImageCorners(imageCorners), radius)));
    painter.drawImage(image, bounds);
    return canvas;
}

Image imageByRoundingAllCorners(const Image& image, double radius) {
    return imageByRoundingCorners(image, QZImageCorner::all, radius);
}

Image makeRoundCornerImage(const Image& image, Size ovalSize) {
    if (image.isNull()) return {};
    const Size size = image.size();
    Image canvas = imageExtrasCanvas(size, 1);
    gfx::Painter painter(canvas);
    const Rect bounds{{0, 0}, size};
    if (ovalSize.width > 0 && ovalSize.height > 0) {
        // Quarter ellipses of the oval's half size at each corner, the classic rounded outline.
        const double rx = std::min(ovalSize.width, size.width) / 2;
        const double ry = std::min(ovalSize.height, size.height) / 2;
        constexpr double k = 0.5522847498;
        gfx::Path path;
        path.moveTo({size.width, size.height / 2});
        path.lineTo({size.width, size.height - ry});
        path.curveTo({size.width, size.height - ry + k * ry}, {size.width - rx + k * rx, size.height},
                     {size.width - rx, size.height});
        path.lineTo({rx, size.height});
        path.curveTo({rx - k * rx, size.height}, {0, size.height - ry + k * ry}, {0, size.height - ry});
        path.lineTo({0, ry});
        path.curveTo({0, ry - k * ry}, {rx - k * rx, 0}, {rx, 0});
        path.lineTo({size.width - rx, 0});
        path.curveTo({size.width - rx + k * rx, 0}, {size.width, ry - k * ry}, {size.width, ry});
        path.close();
        painter.clip(path);
    }
    painter.drawImage(image, bounds);
    return canvas;
}

std::optional<Color> colorAtPixel(const Image& image, gfx::Point point) {
    const Rect bounds{{0, 0}, image.size()};
    if (image.isNull() || !bounds.contains(point)) return std::nullopt;
    const int x = std::clamp(int(std::floor(point.x * image.scale())), 0, image.pixelWidth() - 1);
    const int y = std::clamp(int(std::floor(point.y * image.scale())), 0, image.pixelHeight() - 1);
    return image.pixel(x, y);
}

Image processedImage(const Image& image) {
    if (image.isNull()) return {};
    const std::uint32_t* pixels = image.data();
    std::vector<std::uint32_t> kept;
    const std::size_t count = std::size_t(image.pixelWidth()) * std::size_t(image.pixelHeight());
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        const std::uint32_t alpha = p >> 24;
        const std::uint32_t rgb = p & 0xFFFFFF;
        if (alpha != 0 && rgb != 0xFFFFFF && rgb != 0) kept.push_back(p);
    }
    const int n = int(std::floor(std::sqrt(double(kept.size()))));
    if (n == 0) return {};
    Image square(n, n, 1);
    std::copy_n(kept.begin(), std::size_t(n) * std::size_t(n), square.mutableData());
    return square;
}

Image fourPixelImage(const Image& image) {
    if (image.isNull()) return {};
    return image.scaled(2, 2, gfx::ImageInterpolation::low);
}

Color darkestColor(const Image& image) {
    const Image four = fourPixelImage(processedImage(image));
    if (four.isNull()) return Color::black();
    std::vector<Color> colors{four.pixel(0, 0), four.pixel(0, 1), four.pixel(1, 0), four.pixel(1, 1)};
    std::stable_sort(colors.begin(), colors.end(), [](const Color& a, const Color& b) {
        return imageExtrasBrightness(a) < imageExtrasBrightness(b);
    });
    return tunedColor(colors.front());
}

Image imageWithInsetOverlaying(const Image& image, double inset, const Image& overlay) {
    if (image.isNull()) return {};
    const Size size = image.size();
    Image canvas = imageExtrasCanvas(size, 2);
    gfx::Painter painter(canvas);
    painter.drawImage(image, {inset, inset, size.width - 2 * inset, size.height - 2 * inset});
    if (!overlay.isNull()) painter.drawImage(overlay, {{0, 0}, size});
    return canvas;
}

Image imageWithMaskingImage(const Image& image, const Image& mask) {
    if (mask.isNull()) return image;
    if (image.isNull()) return {};
    const Size maskSize = mask.size();
    const Image filled = imageByScalingAndCropping(image, maskSize, mask.scale());
    // One pixel per mask pixel, so the result keeps the mask's detail.
    Image canvas(mask.pixelWidth(), mask.pixelHeight(), 1);
    gfx::Painter painter(canvas);
    const Rect full{0, 0, double(mask.pixelWidth()), double(mask.pixelHeight())};
    painter.beginLayer();
    painter.drawImage(filled, full);
    painter.beginMask();
    painter.drawImage(mask, full);
    painter.endMasked();
    return canvas;
}

Image imageByOverlayingWithStyle(const Image& image, int maskStyle) {
    const char* name = maskStyle == 0   ? "egg_mask_chat"
                       : maskStyle == 1 ? "egg_mask_medium"
                                        : "egg_mask_profile";
    const auto mask = imageExtrasAsset(name);
    return mask ? imageWithMaskingImage(image, *mask) : image;
}

Image tintedImage(const Image& image, const Color& color, std::optional<double> scale) {
    if (image.isNull()) return {};
    const Size size = image.size();
    Image canvas = imageExtrasCanvas(size, scale.value_or(mainScreenScale()));
    gfx::Painter painter(canvas);
    const Rect bounds{{0, 0}, size};
    painter.fill(gfx::Path::rect(bounds), color);
    painter.beginLayer();
    painter.drawImage(image, bounds);
    painter.endLayer(1, gfx::BlendMode::destinationIn);
    return canvas;
}

Image watermarkedImage(const Image& image) {
    if (image.isNull()) return {};
    const auto mark = imageExtrasAsset("watermark");
    if (!mark) return image;
    const Size size = image.size();
    const Size markSize = mark->size();
    const Rect band{0, size.height - markSize.height, size.width, markSize.height};
    const Rect markRect{band.midX() - markSize.width / 2, band.minY(), markSize.width, markSize.height};
    Image canvas = imageExtrasCanvas(size, image.scale());
    gfx::Painter painter(canvas);
    painter.drawImage(image, {{0, 0}, size});
    painter.drawImage(*mark, markRect);
    if (markRect.minX() > 0)
        painter.fill(gfx::Path::rect({band.minX(), band.minY(), markRect.minX(), band.height()}),
                     Color::black());
    if (markRect.maxX() < size.width)
        painter.fill(
            gfx::Path::rect({markRect.maxX(), band.minY(), size.width - markRect.maxX(), band.height()}),
            Color::black());
    return canvas;
}

Image imageWithCenteredOverlay(const Image& image, const Image& overlay) {
    if (overlay.isNull() || image.isNull()) return image;
    const Size size = image.size();
    // The overlay is read at the image's scale, as if it had been made for it.
    const Size overlaySize{overlay.pixelWidth() / image.scale(), overlay.pixelHeight() / image.scale()};
    Image canvas = imageExtrasCanvas(size, image.scale());
    gfx::Painter painter(canvas);
    painter.drawImage(image, {{0, 0}, size});
    painter.drawImage(
        overlay,
        {{(size.width - overlaySize.width) / 2, (size.height - overlaySize.height) / 2}, overlaySize});
    return canvas;
}

Image imageWithColor(const Color& color, Size size, bool roundedCorners, int imageCorners, double radius,
                     std::optional<double> scale) {
    if (size.isEmpty()) return {};
    Image canvas = imageExtrasCanvas(size, scale.value_or(mainScreenScale()));
    gfx::Painter painter(canvas);
    const Rect bounds{{0, 0}, size};
    const auto corners = rectCornersForImageCorners(imageCorners);
    if (!roundedCorners || corners.rawValue == 0)
        painter.fill(gfx::Path::rect(bounds), color);
    else
        painter.fill(gfx::Path::roundedRect(bounds, imageExtrasRadii(corners, radius)), color);
    return canvas;
}

Image imageWithSolidColor(const Color& color, Size size) {
    return imageWithColor(color, size);
}

StretchableImage imageWithSolidColor(const Color& color, double cornerRadius) {
    const double side = 2 * cornerRadius + 1;
    return {imageWithColor(color, {side, side}, true, QZImageCorner::all, cornerRadius), cornerRadius};
}

void setMaskTo(ui::UIView& view, ui::UIRectCorner corners, double cornerRadius) {
    auto mask = std::make_shared<ui::CAShapeLayer>();
    const Rect bounds = view.bounds();
    mask->setFrame(bounds);
    mask->setPath(gfx::Path::roundedRect({{0, 0}, bounds.size}, imageExtrasRadii(corners, cornerRadius)));
    view.layer().setMask(mask);
}

double helperWidthForStyle(int maskStyle) {
    switch (maskStyle) {
        case 0:
            return 30;
        case 1:
            return 42;
        case 2:
            return 116;
        default:
            return 1;
    }
}

double helperHeightForStyle(int maskStyle) {
    switch (maskStyle) {
        case 0:
            return 35;
        case 1:
            return 50;
        case 2:
            return 135;
        default:
            return 1;
    }
}

std::optional<Image> maskOutlineForStyle(int maskStyle) {
    switch (maskStyle) {
        case 0:
        case 1:
            return imageExtrasAsset("egg_mask_small_outline");
        case 2:
            return imageExtrasAsset("egg_mask_onboarding_outline");
        default:
            return std::nullopt;
    }
}

Image gradientWithColors(const std::vector<Color>& colors, Size size) {
    if (size.isEmpty() || colors.empty()) return {};
    Image canvas = imageExtrasCanvas(size, 1);
    gfx::Painter painter(canvas);
    gfx::LinearGradient gradient{gfx::Gradient::evenly(colors), {0, 0}, {0, 1}};
    painter.fill(gfx::Path::rect({{0, 0}, size}), gradient);
    return canvas;
}

std::vector<Color> colorsForGradientPictureCode(long code) {
    static constexpr std::uint32_t pairs[5][2] = {{0xE1B668, 0xDC8798},
                                                  {0xBA9B70, 0x659365},
                                                  {0xADC69F, 0xC46864},
                                                  {0xB2DAC3, 0xADB6A5},
                                                  {0x88B1B2, 0x56849B}};
    const auto& pair = pairs[std::max(code, 0L) % 5];
    return {Color::hex(pair[0]), Color::hex(pair[1])};
}

Image gradientWithIndex(long code, Size size) {
    return gradientWithColors(colorsForGradientPictureCode(code), size);
}

std::string pictureCodeForKey(const std::string& key) {
    const std::size_t number = key.empty() ? 1 : std::hash<std::string>{}(key) % 5 + 1;
    return "blanc_img_" + std::to_string(number);
}

Image fullScreenShot() {
    for (const auto& scene : ui::UIApplication::shared().connectedScenes()) {
        auto windowScene = std::dynamic_pointer_cast<ui::UIWindowScene>(scene);
        if (!windowScene) continue;
        for (auto* window : windowScene->windows()) window->layoutAndDisplay();
        return windowScene->surface().render();
    }
    return {};
}

gfx::Path imageMaskPath(const Rect& frame, double pinWidth, double radius) {
    const double p = pinWidth, r = radius, w = frame.width(), h = frame.height();
    constexpr double pi = std::numbers::pi;
    gfx::Path path;
    path.moveTo({p, 10});
    path.lineTo({p, r});
    path.addArc({p + r, r}, r, pi, 3 * pi / 2);
    path.lineTo({w - r, 0});
    path.addArc({w - r, r}, r, 3 * pi / 2, 2 * pi);
    path.lineTo({w, h - r});
    path.addArc({w - r, h - r}, r, 0, pi / 2);
    path.lineTo({p + r, h});
    path.addArc({p + r, h - r}, r, pi / 2, pi);
    path.lineTo({p, 20});
    path.lineTo({0, 15});
    path.lineTo({p, 10});
    return path;
}

// --- images with their orientation

ui::UIImage aspectFitted(const ui::UIImage& image, Size size) {
    const double scale = mainScreenScale();
    Image canvas(std::max(0, int(std::lround(size.width * scale))),
                 std::max(0, int(std::lround(size.height * scale))), scale);
    const Size own = image.size();
    if (canvas.isNull() || own.width <= 0 || own.height <= 0) return ui::UIImage(canvas);
    const double byWidth = size.width / own.width, byHeight = size.height / own.height;
    const double factor = byHeight < byWidth ? byHeight : byWidth;
    const Size drawn{own.width * factor, own.height * factor};
    gfx::Painter painter(canvas);
    painter.drawImage(image.image(), {(size.width - drawn.width) * 0.5, (size.height - drawn.height) * 0.5,
                                      drawn.width, drawn.height});
    return ui::UIImage(canvas);
}

gfx::AffineTransform cropTransform(const ui::UIImage& image) {
    using O = gfx::ImageOrientation;
    const Size size = image.size();
    // The translation is made before the turn: p goes to R(p + d).
    const auto turned = [](double radians, double dx, double dy) {
        return gfx::AffineTransform::translation(dx, dy).concatenating(
            gfx::AffineTransform::rotation(radians));
    };
    switch (image.imageOrientation()) {
        case O::down:
            return turned(-std::numbers::pi, -size.width, -size.height);
        case O::left:
            return turned(std::numbers::pi / 2, 0, -size.height);
        case O::right:
            return turned(-std::numbers::pi / 2, -size.width, 0);
        default:
            return gfx::AffineTransform::identity();
    }
}

std::optional<ui::UIImage> cropped(const ui::UIImage& image, const Rect& rect) {
    const Image& stored = image.storedImage();
    if (stored.isNull()) return std::nullopt;
    // Turned in points, then scaled to pixels: the turn's translation is a size in points, so
    // scaling before it would put a scaled image's crop in the wrong place.
    const double scale = image.scale();
    const Rect inStored =
        cropTransform(image).concatenating(gfx::AffineTransform::scale(scale, scale)).apply(rect);
    const int x0 = std::max(0, int(std::floor(inStored.minX() + 1e-9)));
    const int y0 = std::max(0, int(std::floor(inStored.minY() + 1e-9)));
    const int x1 = std::min(stored.pixelWidth(), int(std::ceil(inStored.maxX() - 1e-9)));
    const int y1 = std::min(stored.pixelHeight(), int(std::ceil(inStored.maxY() - 1e-9)));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    Image part(x1 - x0, y1 - y0, scale);
    const std::uint32_t* from = stored.data();
    std::uint32_t* to = part.mutableData();
    const auto width = std::size_t(x1 - x0);
    for (int y = y0; y < y1; ++y)
        std::copy_n(from + std::size_t(y) * std::size_t(stored.pixelWidth()) + std::size_t(x0), width,
                    to + std::size_t(y - y0) * width);
    return ui::UIImage(std::move(part), image.imageOrientation(), image.renderingMode());
}

std::optional<ui::UIImage> mainBundleImage(std::string_view resource, std::string_view type) {
    const auto url = platform::Bundle::main().url(resource, type);
    if (!url) return std::nullopt;
    return ui::UIImage::withContentsOfFile(url->filePath());
}

}  // namespace mirevan
