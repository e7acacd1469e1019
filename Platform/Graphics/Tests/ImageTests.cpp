#include <Graphics/Image.h>
#include <Graphics/Painter.h>

#include <gtest/gtest.h>

using namespace platform::gfx;

TEST(ImageTests, PngRoundTripKeepsStraightColoursAndScale) {
    Image image(3, 2, 2);
    image.setPixel(0, 0, Color::rgb255(255, 0, 0));
    image.setPixel(1, 0, Color::rgb255(0, 128, 255, 0.5));
    image.setPixel(2, 1, Color::rgb255(10, 20, 30));
    auto png = image.pngData();
    ASSERT_FALSE(png.empty());
    auto decoded = Image::decode(png, 2);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), (Size{1.5, 1}));
    EXPECT_EQ(decoded->pixel(0, 0).rgba8(), 0xFF0000FFu);
    EXPECT_NEAR(decoded->pixel(1, 0).a, 0.5, 0.01);
    EXPECT_NEAR(decoded->pixel(1, 0).b, 1.0, 0.01);
    EXPECT_EQ(decoded->pixel(2, 1).rgba8(), 0x0A141EFFu);
    EXPECT_EQ(decoded->pixel(1, 1).a, 0);
}

TEST(ImageTests, CorruptOrUnknownBytesDecodeToNothing) {
    Image image(4, 4);
    image.fill(Color::white());
    auto png = image.pngData();
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2));
    std::vector<std::uint8_t> jpegHeaderOnly{0xFF, 0xD8, 0xFF, 0xE0, 0, 0};
    std::vector<std::uint8_t> gifHeaderOnly{'G', 'I', 'F', '8', '9', 'a'};
    std::vector<std::uint8_t> webpHeaderOnly{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
    for (const auto& bytes :
         {truncated, jpegHeaderOnly, gifHeaderOnly, webpHeaderOnly, std::vector<std::uint8_t>{1, 2, 3}})
        EXPECT_FALSE(Image::decode(bytes));
}

TEST(ImageTests, TemplateKeepsCoverageAndScalingResamples) {
    Image image(2, 1);
    image.setPixel(0, 0, Color::rgb(1, 0, 0, 1));
    image.setPixel(1, 0, Color::rgb(0, 1, 0, 0.25));
    Image tinted = image.templated(Color::blue());
    EXPECT_EQ(tinted.pixel(0, 0).rgba8(), Color::blue().rgba8());
    EXPECT_NEAR(tinted.pixel(1, 0).a, 0.25, 0.01);
    Image big = image.scaled(8, 4, ImageInterpolation::none);
    EXPECT_EQ(big.pixel(0, 3).rgba8(), 0xFF0000FFu);
    EXPECT_NEAR(big.pixel(7, 0).a, 0.25, 0.01);
}

TEST(ImageTests, BlurSpreadsAnEdgeAndKeepsFlatAreas) {
    Image image(40, 10);
    image.fill(Color::white());
    for (int y = 0; y < 10; ++y)
        for (int x = 20; x < 40; ++x) image.setPixel(x, y, Color::black());
    Image blurred = image.blurred(3);
    EXPECT_EQ(blurred.pixel(0, 5).rgba8(), 0xFFFFFFFFu);
    EXPECT_EQ(blurred.pixel(39, 5).rgba8(), 0x000000FFu);
    double atEdge = blurred.pixel(20, 5).r;
    EXPECT_GT(atEdge, 0.2);
    EXPECT_LT(atEdge, 0.8);
    EXPECT_EQ(image.pixel(20, 5).rgba8(), 0x000000FFu);  // the original is untouched
}

TEST(ImageTests, PainterFillsInPointsAtTheImageScale) {
    Image canvas(30, 30, 3);  // 10 × 10 points
    Painter painter(canvas);
    painter.fill(Path::rect({0, 0, 5, 10}), Color::red());
    painter.fill(Path::rect({5, 0, 5, 10}),
                 LinearGradient{Gradient::evenly({Color::black(), Color::white()}), {0, 0}, {1, 0}});
    EXPECT_EQ(canvas.pixel(14, 15).rgba8(), Color::red().rgba8());
    EXPECT_LT(canvas.pixel(16, 15).r, 0.2);
    EXPECT_GT(canvas.pixel(29, 15).r, 0.8);
}

TEST(ImageTests, LayersCompositeWithOpacityAndMasks) {
    Image canvas(10, 10);
    Painter painter(canvas);
    painter.beginLayer();
    painter.fill(Path::rect({0, 0, 10, 10}), Color::black());
    painter.endLayer(0.5);
    EXPECT_NEAR(canvas.pixel(5, 5).a, 0.5, 0.01);
    painter.clear();
    painter.beginLayer();
    painter.fill(Path::rect({0, 0, 10, 10}), Color::black());
    painter.beginMask();
    painter.fill(Path::rect({0, 0, 5, 10}), Color::white());
    painter.endMasked();
    EXPECT_EQ(canvas.pixel(2, 5).a, 1);
    EXPECT_EQ(canvas.pixel(7, 5).a, 0);
}

TEST(ImageTests, BlurBehindBlursOnlyInsideThePathAndTints) {
    Image canvas(40, 20);
    Painter painter(canvas);
    painter.fill(Path::rect({0, 0, 20, 20}), Color::white());
    painter.fill(Path::rect({20, 0, 20, 20}), Color::black());
    painter.blurBehind(Path::rect({10, 0, 20, 10}), 4, Color::red().opacity(0.5));
    EXPECT_EQ(canvas.pixel(19, 15).rgba8(), 0xFFFFFFFFu);  // outside the path: sharp
    Color inside = canvas.pixel(19, 5);
    EXPECT_GT(inside.r, inside.g + 0.3);  // tinted
    EXPECT_GT(inside.g, 0.05);            // blurred grey under the tint, not pure white
    EXPECT_LT(inside.g, 0.6);
}

TEST(ImageTests, AnimatedGifDecodesEveryFrameWithItsDelay) {
    static const std::uint8_t gif[] = {
        'G',  'I',  'F', '8', '9',  'a',  2,   0,   1,   0,   0x80, 0,   0,  // 2×1, global table of 2 colours
        255,  0,    0,   0,   0,    255,                                     // red, blue
        0x21, 0xFF, 11,  'N', 'E',  'T',  'S', 'C', 'A', 'P', 'E',  '2', '.',  '0',  3,
        1,    0,    0,   0,   0x21, 0xF9, 4,   0,   10,  0,   0,    0,                   // 0.1 s
        0x2C, 0,    0,   0,   0,    2,    0,   1,   0,   0,   2,    2,   0x04, 0x0A, 0,  // frame 1: red red
        0x21, 0xF9, 4,   0,   20,   0,    0,   0,                                        // 0.2 s
        0x2C, 0,    0,   0,   0,    2,    0,   1,   0,   0,   2,    2,   0x4C, 0x0A, 0,  // frame 2: blue blue
        0x3B};
    auto animated = AnimatedImage::decode(gif);
    ASSERT_TRUE(animated);
    ASSERT_EQ(animated->frames.size(), 2u);
    EXPECT_EQ(animated->frames[0].image.pixel(1, 0).rgba8(), 0xFF0000FFu);
    EXPECT_EQ(animated->frames[1].image.pixel(0, 0).rgba8(), 0x0000FFFFu);
    EXPECT_DOUBLE_EQ(animated->totalDuration(), 0.3);
}
