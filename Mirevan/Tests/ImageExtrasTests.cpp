#include <Mirevan/Utilities/Categories/ImageExtras.h>

#include <Graphics/Painter.h>
#include <UI/Kit/CAShapeLayer.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIView.h>
#include <UI/Kit/UIWindow.h>
#include <UI/Kit/UIWindowScene.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace mirevan {
namespace {

namespace gfx = platform::gfx;

Image imageExtrasSolid(int w, int h, Color color, double scale = 1) {
    Image image(w, h, scale);
    image.fill(color);
    return image;
}

// Left half red, right half blue.
Image imageExtrasHalves(int w, int h) {
    Image image(w, h, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, x < w / 2 ? Color::hex(0xFF0000) : Color::hex(0x0000FF));
    return image;
}

double imageExtrasAlpha(const Image& image, int x, int y) {
    return image.pixel(x, y).a;
}

TEST(ImageExtrasTests, TheAspectFillRectangleCentresTheLongerSide) {
    struct Case {
        int w, h;
        Size target;
        Rect expected;
    };
    const Case cases[] = {
        {200, 100, {100, 100}, {-50, 0, 200, 100}}, {100, 200, {100, 100}, {0, -50, 100, 200}},
        {100, 100, {100, 100}, {0, 0, 100, 100}},   {50, 50, {100, 100}, {0, 0, 100, 100}},
        {100, 50, {50, 100}, {-75, 0, 200, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rectForScalingAndCropping(Image(c.w, c.h), c.target), c.expected) << c.w << "x" << c.h;
}

TEST(ImageExtrasTests, ScalingKeepsAspectAndCroppingCentresUnscaled) {
    const Image halves = imageExtrasHalves(200, 100);
    // Aspect fill to a square crops the sides; the middle column meets where the halves meet.
    const Image square = imageByScalingAndCropping(halves, {10, 10}, 1);
    ASSERT_EQ(square.pixelWidth(), 10);
    EXPECT_EQ(square.pixel(1, 5).rgba8(), 0xFF0000FFu);
    EXPECT_EQ(square.pixel(8, 5).rgba8(), 0x0000FFFFu);

    const Image byHeight = imageByScalingToHeight(Image(3, 2), 5);
    EXPECT_EQ(byHeight.size(), (Size{8, 5})) << "7.5 rounds up";
    EXPECT_EQ(imageByScalingToWidth(Image(200, 100), 50).size(), (Size{50, 25}));
    EXPECT_EQ(sizeToFitFrame(Image(200, 100), {0, 0, 50, 50}), (Size{50, 25}));
    EXPECT_EQ(imageByScaling(Image(4, 4, 2), {7, 3}).size(), (Size{7, 3}));

    const Image cropped = imageByCropping(imageExtrasSolid(4, 4, Color::white()), {8, 8});
    EXPECT_EQ(cropped.pixel(0, 0).rgba8(), 0x000000FFu) << "an opaque canvas around the image";
    EXPECT_EQ(cropped.pixel(4, 4).rgba8(), 0xFFFFFFFFu);

    EXPECT_TRUE(imageByScalingAndCropping(Image(), {10, 10}, 1).isNull()) << "a failure gives nothing";
}

TEST(ImageExtrasTests, CornerFlagsRoundOnlyTheirCorners) {
    // Image corner flags: 1 top right, 2 bottom right, 4 top left, 8 bottom left.
    struct Case {
        int flags;
        bool topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {1, false, true, false, false}, {2, false, false, false, true}, {4, true, false, false, false},
        {8, false, false, true, false}, {15, true, true, true, true},   {0, false, false, false, false},
    };
    const Image source = imageExtrasSolid(40, 40, Color::hex(0x336699));
    for (const auto& c : cases) {
        const Image rounded = imageByRoundingCorners(source, c.flags, 10);
        const Image solid = imageWithColor(Color::hex(0x336699), {40, 40}, true, c.flags, 10, 1);
        for (const Image* image : {&rounded, &solid}) {
            EXPECT_EQ(imageExtrasAlpha(*image, 0, 0) < 0.5, c.topLeft) << c.flags;
            EXPECT_EQ(imageExtrasAlpha(*image, 39, 0) < 0.5, c.topRight) << c.flags;
            EXPECT_EQ(imageExtrasAlpha(*image, 0, 39) < 0.5, c.bottomLeft) << c.flags;
            EXPECT_EQ(imageExtrasAlpha(*image, 39, 39) < 0.5, c.bottomRight) << c.flags;
            EXPECT_EQ(imageExtrasAlpha(*image, 20, 20), 1) << c.flags;
        }
    }
    // Rounding not asked for draws a plain rectangle whatever the flags.
    EXPECT_EQ(imageExtrasAlpha(imageWithColor(Color::black(), {40, 40}, false, 15, 10, 1), 0, 0), 1);
}

TEST(ImageExtrasTests, SolidStretchableAndCircleImages) {
    const auto stretchable = imageWithSolidColor(Color::red(), 4);
    EXPECT_EQ(stretchable.image.size(), (Size{9, 9}));
    EXPECT_EQ(stretchable.capInset, 4);

    const Image circle = imageByMakingCircle(imageExtrasSolid(30, 30, Color::white()), 10);
    EXPECT_EQ(circle.size(), (Size{20, 20}));
    EXPECT_LT(imageExtrasAlpha(circle, 0, 0), 0.5);
    EXPECT_EQ(imageExtrasAlpha(circle, circle.pixelWidth() / 2, circle.pixelHeight() / 2), 1);

    const Image oval = makeRoundCornerImage(imageExtrasSolid(40, 20, Color::white(), 2), {10, 10});
    EXPECT_EQ(oval.scale(), 1);
    EXPECT_EQ(oval.size(), (Size{20, 10}));
    EXPECT_LT(imageExtrasAlpha(oval, 0, 0), 0.5);
    EXPECT_EQ(imageExtrasAlpha(oval, 10, 5), 1);
    EXPECT_EQ(imageExtrasAlpha(makeRoundCornerImage(imageExtrasSolid(8, 8, Color::white()), {0, 4}), 0, 0), 1)
        << "a zero oval keeps the whole rectangle";
    EXPECT_TRUE(makeRoundCornerImage(Image(), {4, 4}).isNull());
}

TEST(ImageExtrasTests, PixelColoursAndTheDarkestColour) {
    const Image halves = imageExtrasHalves(20, 10);
    EXPECT_EQ(colorAtPixel(halves, {-1, 0}), std::nullopt);
    EXPECT_EQ(colorAtPixel(halves, {20, 0}), std::nullopt);
    EXPECT_EQ(colorAtPixel(halves, {15, 9})->rgba8(), 0x0000FFFFu);
    // A point of a 2× image covers two pixels each way.
    Image doubled(4, 4, 2);
    doubled.setPixel(2, 2, Color::green());
    EXPECT_EQ(colorAtPixel(doubled, {1, 1})->rgba8(), Color::green().rgba8());

    // White, black and transparent pixels are dropped before the four-pixel reduction.
    Image mixed(10, 10, 1);
    mixed.fill(Color::white());
    for (int x = 0; x < 10; ++x) {
        mixed.setPixel(x, 0, Color::black());
        for (int y = 1; y < 5; ++y) mixed.setPixel(x, y, Color::hex(0x204080));
    }
    const Image processed = processedImage(mixed);
    EXPECT_EQ(processed.pixelWidth(), 6) << "40 kept pixels fill a 6 × 6 square";
    EXPECT_EQ(processed.pixel(5, 5).rgba8(), 0x204080FFu);
    EXPECT_EQ(darkestColor(mixed).rgba8(), 0x204080FFu);
    EXPECT_EQ(darkestColor(imageExtrasSolid(4, 4, Color::white())), Color::black()) << "nothing left";
}

TEST(ImageExtrasTests, TintMaskAndOverlaysKeepTheirShapes) {
    // A white disc on transparency, tinted red: red where the disc is, nothing around it.
    Image disc(20, 20, 1);
    {
        gfx::Painter painter(disc);
        painter.fill(gfx::Path::circle({0, 0, 20, 20}), Color::white());
    }
    const Image tinted = tintedImage(disc, Color::hex(0xFF0000), 1);
    EXPECT_EQ(tinted.pixel(10, 10).rgba8(), 0xFF0000FFu);
    EXPECT_EQ(tinted.pixel(0, 0).a, 0);

    // The egg masks clip the picture to the egg, at the mask's pixel size.
    const Image photo = imageExtrasSolid(100, 100, Color::hex(0x00FF00));
    for (const int style : {0, 1, 2}) {
        const Image egg = imageByOverlayingWithStyle(photo, style);
        ASSERT_FALSE(egg.isNull()) << style;
        EXPECT_NEAR(egg.pixelWidth(), helperWidthForStyle(style) * 2, 1) << style;
        EXPECT_EQ(egg.pixel(0, 0).a, 0) << style;
        EXPECT_EQ(egg.pixel(egg.pixelWidth() / 2, egg.pixelHeight() / 2).rgba8(), 0x00FF00FFu) << style;
    }
    EXPECT_EQ(imageWithMaskingImage(photo, Image()).data(), photo.data()) << "no mask answers the image";

    const Image inset = imageWithInsetOverlaying(photo, 10, Image());
    EXPECT_EQ(inset.scale(), 2);
    EXPECT_EQ(inset.pixel(5, 5).a, 0);
    EXPECT_EQ(inset.pixel(100, 100).rgba8(), 0x00FF00FFu);

    const Image centred = imageWithCenteredOverlay(photo, imageExtrasSolid(10, 10, Color::hex(0x0000FF)));
    EXPECT_EQ(centred.pixel(50, 50).rgba8(), 0x0000FFFFu);
    EXPECT_EQ(centred.pixel(40, 50).rgba8(), 0x00FF00FFu);
}

TEST(ImageExtrasTests, TheWatermarkSitsInABlackBandAtTheBottom) {
    const Image photo = imageExtrasSolid(400, 200, Color::hex(0x00FF00), 2);
    const Image marked = watermarkedImage(photo);
    ASSERT_EQ(marked.size(), photo.size());
    EXPECT_EQ(marked.scale(), 2);
    // The asset is 120 × 24 points: the band is the bottom 24 points, black on both sides of it.
    EXPECT_EQ(marked.pixel(2, 199).rgba8(), 0x000000FFu);
    EXPECT_EQ(marked.pixel(397, 180).rgba8(), 0x000000FFu);
    EXPECT_EQ(marked.pixel(2, 150).rgba8(), 0x00FF00FFu);
    EXPECT_NE(marked.pixel(200, 190).rgba8(), 0x00FF00FFu) << "the watermark itself";
}

TEST(ImageExtrasTests, GradientCodesPictureNamesAndMaskStyles) {
    for (const long code : {-3L, 0L, 5L})
        EXPECT_EQ(colorsForGradientPictureCode(code),
                  (std::vector{Color::hex(0xE1B668), Color::hex(0xDC8798)}))
            << code;
    EXPECT_EQ(colorsForGradientPictureCode(9).back(), Color::hex(0x56849B));

    const Image gradient = gradientWithIndex(4, {10, 100});
    EXPECT_EQ(gradient.scale(), 1);
    EXPECT_EQ(gradient.pixel(5, 0).rgba8(), Color::hex(0x88B1B2).rgba8());
    EXPECT_EQ(gradient.pixel(5, 99).rgba8() >> 8, Color::hex(0x56849B).rgba8() >> 8);

    EXPECT_EQ(pictureCodeForKey(""), "blanc_img_1");
    for (const char* key : {"a", "bot", "someone else"}) {
        const std::string name = pictureCodeForKey(key);
        EXPECT_EQ(name, pictureCodeForKey(key));
        EXPECT_TRUE(name >= "blanc_img_1" && name <= "blanc_img_5") << name;
    }

    struct Style {
        int style;
        double w, h;
        bool outline;
    };
    for (const auto& s : {Style{0, 30, 35, true}, Style{1, 42, 50, true}, Style{2, 116, 135, true},
                          Style{3, 1, 1, false}, Style{-1, 1, 1, false}}) {
        EXPECT_EQ(helperWidthForStyle(s.style), s.w) << s.style;
        EXPECT_EQ(helperHeightForStyle(s.style), s.h) << s.style;
        EXPECT_EQ(maskOutlineForStyle(s.style).has_value(), s.outline) << s.style;
    }
}

TEST(ImageExtrasTests, TheBubblePathHasItsPinAtTheLeftAndTheViewMaskFollowsItsBounds) {
    const auto path = imageMaskPath({0, 0, 100, 60}, 8, 12);
    EXPECT_TRUE(path.contains({50, 30}));
    EXPECT_TRUE(path.contains({3, 15})) << "inside the pin";
    EXPECT_FALSE(path.contains({3, 40})) << "left of the body below the pin";
    EXPECT_FALSE(path.contains({9, 1})) << "the rounded top-left corner";
    EXPECT_TRUE(path.contains({99, 30}));

    platform::ui::UIView view(gfx::Rect{0, 0, 50, 30});
    setMaskTo(view, platform::ui::UIRectCorner::top(), 8);
    auto mask = std::dynamic_pointer_cast<platform::ui::CAShapeLayer>(view.layer().mask());
    ASSERT_TRUE(mask && mask->path());
    EXPECT_FALSE(mask->path()->contains({0.5, 0.5}));
    EXPECT_TRUE(mask->path()->contains({0.5, 29.5})) << "the bottom corners stay square";
}

TEST(ImageExtrasTests, TheScreenshotHoldsEveryWindowOfTheMainScreen) {
    EXPECT_TRUE(fullScreenShot().isNull()) << "no screen yet";
    auto scene =
        std::make_shared<platform::ui::UIWindowScene>(platform::ui::Window::Configuration{{100, 200}, 2, {}});
    auto connection = platform::ui::UIApplication::shared().connect(scene);
    EXPECT_EQ(mainScreenScale(), 2);
    auto back = std::make_shared<platform::ui::UIWindow>(scene->surface());
    back->setBackgroundColor(Color::hex(0x0000FF));
    back->makeKeyAndVisible();
    auto front = std::make_shared<platform::ui::UIWindow>(scene->surface());
    front->setWindowLevel(platform::ui::UIWindowLevelAlert);
    front->setBackgroundColor(Color::clear());
    auto badge = std::make_shared<platform::ui::UIView>(gfx::Rect{0, 0, 20, 20});
    badge->setBackgroundColor(Color::hex(0xFF0000));
    front->addSubview(badge);
    front->setHidden(false);

    const Image shot = fullScreenShot();
    ASSERT_EQ(shot.pixelWidth(), 200);
    EXPECT_EQ(shot.pixel(10, 10).rgba8(), 0xFF0000FFu) << "the alert window's view on top";
    EXPECT_EQ(shot.pixel(100, 300).rgba8(), 0x0000FFFFu) << "the window below it";
}

// Each pixel's colour names where it is stored: red = x, green = y.
Image imageExtrasCoordinates(int w, int h, double scale = 1) {
    Image image(w, h, scale);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, Color::rgb255(x, y, 0));
    return image;
}

// Where stored pixel (x, y) is: red = x, green = y.
std::pair<int, int> imageExtrasStoredAt(const Image& image, int x, int y) {
    const Color c = image.pixel(x, y);
    return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255))};
}

using ImageExtrasOrientation = platform::ui::UIImage::Orientation;

TEST(ImageExtrasTests, AnImageIsDrawnAndMeasuredUprightButKeepsItsStoredBitmap) {
    // A 3 × 2 bitmap: where do stored pixels (0, 0) and (1, 0) show once turned upright?
    struct Case {
        ImageExtrasOrientation orientation;
        Size size;
        std::pair<int, int> origin, next;
    };
    const Case cases[] = {
        {ImageExtrasOrientation::up, {3, 2}, {0, 0}, {1, 0}},
        {ImageExtrasOrientation::upMirrored, {3, 2}, {2, 0}, {1, 0}},
        {ImageExtrasOrientation::down, {3, 2}, {2, 1}, {1, 1}},
        {ImageExtrasOrientation::downMirrored, {3, 2}, {0, 1}, {1, 1}},
        {ImageExtrasOrientation::left, {2, 3}, {0, 2}, {0, 1}},
        {ImageExtrasOrientation::right, {2, 3}, {1, 0}, {1, 1}},
        {ImageExtrasOrientation::leftMirrored, {2, 3}, {0, 0}, {0, 1}},
        {ImageExtrasOrientation::rightMirrored, {2, 3}, {1, 2}, {1, 1}},
    };
    const Image stored = imageExtrasCoordinates(3, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.orientation));
        const platform::ui::UIImage image(stored, c.orientation);
        EXPECT_EQ(image.imageOrientation(), c.orientation);
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.storedImage().data(), stored.data()) << "the stored bitmap is kept as it is";
        EXPECT_EQ(imageExtrasStoredAt(image.image(), c.origin.first, c.origin.second), std::pair(0, 0));
        EXPECT_EQ(imageExtrasStoredAt(image.image(), c.next.first, c.next.second), std::pair(1, 0));
    }
}

TEST(ImageExtrasTests, DecodedBytesCarryTheirExifOrientation) {
    // A JPEG with an APP1 segment holding orientation 6 (turn a quarter clockwise to show).
    auto jpeg = imageExtrasSolid(4, 2, Color::hex(0x3060C0)).jpegData();
    std::vector<std::uint8_t> segment{0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0,    0,    'I', 'I',
                                      42,   0,    8, 0, 0,   0,   1,   0,   0x12, 0x01, 3,   0,
                                      1,    0,    0, 0, 6,   0,   0,   0,   0,    0,    0,   0};
    segment[3] = std::uint8_t(segment.size() - 2);
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());

    const auto image = platform::ui::UIImage::withData(jpeg, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->imageOrientation(), ImageExtrasOrientation::right);
    EXPECT_EQ(image->size(), (Size{1, 2})) << "upright and in points";
    EXPECT_EQ(image->storedImage().pixelWidth(), 4);
    EXPECT_FALSE(platform::ui::UIImage::withData(std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(ImageExtrasTests, AspectFittingCentresTheImageBetweenClearBands) {
    struct Case {
        int w, h;
        Rect drawn;
    };
    const Case cases[] = {{100, 50, {0, 4, 16, 8}}, {50, 100, {4, 0, 8, 16}}, {40, 40, {0, 0, 16, 16}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        const auto fitted =
            aspectFitted(platform::ui::UIImage(imageExtrasSolid(c.w, c.h, Color::hex(0xFF0000))), {16, 16});
        EXPECT_EQ(fitted.size(), (Size{16, 16}));
        const Image& bitmap = fitted.image();
        const double k = bitmap.scale();
        const auto alphaAt = [&](double x, double y) {
            return imageExtrasAlpha(bitmap, int(x * k), int(y * k));
        };
        EXPECT_GT(alphaAt(c.drawn.minX() + 0.5, c.drawn.minY() + 0.5), 0.95);
        EXPECT_GT(alphaAt(c.drawn.maxX() - 0.5, c.drawn.maxY() - 0.5), 0.95);
        if (c.drawn.minY() > 0) {
            EXPECT_LT(alphaAt(8, c.drawn.minY() - 0.5), 0.05);
            EXPECT_LT(alphaAt(8, c.drawn.maxY() + 0.5), 0.05);
        }
        if (c.drawn.minX() > 0) {
            EXPECT_LT(alphaAt(c.drawn.minX() - 0.5, 8), 0.05);
            EXPECT_LT(alphaAt(c.drawn.maxX() + 0.5, 8), 0.05);
        }
    }
}

TEST(ImageExtrasTests, CroppingTakesTheStoredPixelsUnderTheRectangleAsDisplayed) {
    struct Case {
        const char* name;
        ImageExtrasOrientation orientation;
        double scale;
        Rect rect;
        std::pair<int, int> firstPixel;  // stored
        int pixelWidth, pixelHeight;
    };
    // A 100 × 50 point image; a scale of 2 doubles its bitmap.
    const Case cases[] = {
        {"up", ImageExtrasOrientation::up, 1, {10, 20, 30, 25}, {10, 20}, 30, 25},
        {"down", ImageExtrasOrientation::down, 1, {0, 0, 10, 10}, {90, 40}, 10, 10},
        {"down at scale 2", ImageExtrasOrientation::down, 2, {0, 0, 10, 10}, {180, 80}, 20, 20},
        {"right", ImageExtrasOrientation::right, 1, {0, 0, 10, 20}, {0, 90}, 20, 10},
        {"mirrored as if unturned", ImageExtrasOrientation::upMirrored, 1, {0, 0, 10, 10}, {0, 0}, 10, 10},
        {"clipped to the bitmap", ImageExtrasOrientation::up, 1, {90, 40, 30, 30}, {90, 40}, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool quarter = c.orientation == ImageExtrasOrientation::right;
        const Image stored = imageExtrasCoordinates(int((quarter ? 50 : 100) * c.scale),
                                                    int((quarter ? 100 : 50) * c.scale), c.scale);
        const platform::ui::UIImage image(stored, c.orientation);
        const auto part = cropped(image, c.rect);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->imageOrientation(), c.orientation);
        EXPECT_EQ(part->scale(), c.scale);
        EXPECT_EQ(part->storedImage().pixelWidth(), c.pixelWidth);
        EXPECT_EQ(part->storedImage().pixelHeight(), c.pixelHeight);
        EXPECT_EQ(imageExtrasStoredAt(part->storedImage(), 0, 0), c.firstPixel);
    }
    const platform::ui::UIImage whole(imageExtrasCoordinates(100, 50));
    EXPECT_FALSE(cropped(whole, {200, 10, 10, 10})) << "outside the image";
    EXPECT_FALSE(cropped(platform::ui::UIImage(), {0, 0, 10, 10})) << "no bitmap";
    EXPECT_FALSE(mainBundleImage("no_such_image_anywhere", "jpg"));
}

}  // namespace
}  // namespace mirevan
