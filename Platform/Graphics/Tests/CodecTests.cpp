#include <Graphics/Image.h>

#include <gtest/gtest.h>

#include <gif_lib.h>
#include <jpeglib.h>
#include <webp/encode.h>
#include <webp/mux.h>
#include <cstdint>
#include <cstdio>

using namespace platform::gfx;

namespace {

// Straight RGBA rows of a 4 × 2 image: red, green, blue, half-transparent white / black row.
std::vector<std::uint8_t> fixtureRgba() {
    return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128,
            0,   0, 0, 255, 0, 0,   0, 255, 0, 0, 0,   255, 0,   0,   0,   255};
}

std::vector<std::uint8_t> encodeJpeg(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(std::size_t(width) * 3);
    for (int x = 0; x < width; ++x)
        row[std::size_t(x) * 3] = r, row[std::size_t(x) * 3 + 1] = g, row[std::size_t(x) * 3 + 2] = b;
    while (info.next_scanline < info.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// An animated WebP of `frames` solid frames, 100 ms each.
std::vector<std::uint8_t> encodeAnimatedWebp(int width, int height, int frames) {
    WebPAnimEncoderOptions options;
    WebPAnimEncoderOptionsInit(&options);
    options.allow_mixed = 0;
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = 1;
    for (int f = 0; f < frames; ++f) {
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.use_argb = 1;
        picture.width = width, picture.height = height;
        WebPPictureAlloc(&picture);
        for (int i = 0; i < width * height; ++i) picture.argb[i] = f % 2 ? 0xFF0000FFu : 0xFFFF0000u;
        WebPAnimEncoderAdd(encoder, &picture, f * 100, &config);
        WebPPictureFree(&picture);
    }
    WebPAnimEncoderAdd(encoder, nullptr, frames * 100, nullptr);
    WebPData data;
    WebPDataInit(&data);
    WebPAnimEncoderAssemble(encoder, &data);
    std::vector<std::uint8_t> bytes(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);
    return bytes;
}

// A GIF of `frames` solid frames in a two-colour palette (red, blue).
std::vector<std::uint8_t> encodeGif(int width, int height, int frames) {
    std::vector<std::uint8_t> out;
    auto write = [](GifFileType* gif, const GifByteType* bytes, int length) {
        auto* sink = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
        sink->insert(sink->end(), bytes, bytes + length);
        return length;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&out, write, &error);
    GifColorType colours[2] = {{255, 0, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 1, 0, map);
    std::vector<GifPixelType> row(std::size_t(width), 0);
    for (int f = 0; f < frames; ++f) {
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 10, NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
        EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
        std::fill(row.begin(), row.end(), GifPixelType(f % 2));
        for (int y = 0; y < height; ++y) EGifPutLine(gif, row.data(), width);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

// One frame of `frameWidth` x `frameHeight` on a smaller canvas, whose row y has colour index y % 8;
// an interlaced frame's rows are written in the four passes' order, as the format stores them. With
// `rows` set, only that many rows are written: a cut-off file.
std::vector<std::uint8_t> encodeGifFrame(int canvasWidth, int canvasHeight, int frameWidth, int frameHeight,
                                         bool interlaced, std::size_t rows = SIZE_MAX) {
    std::vector<std::uint8_t> out;
    auto write = [](GifFileType* gif, const GifByteType* bytes, int length) {
        auto* sink = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
        sink->insert(sink->end(), bytes, bytes + length);
        return length;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&out, write, &error);
    GifColorType colours[8];
    for (int i = 0; i < 8; ++i) colours[i] = {GifByteType(i * 30), GifByteType(255 - i * 30), 0};
    ColorMapObject* map = GifMakeMapObject(8, colours);
    EGifPutScreenDesc(gif, canvasWidth, canvasHeight, 3, 0, map);
    EGifPutImageDesc(gif, 0, 0, frameWidth, frameHeight, interlaced, nullptr);
    std::vector<int> order;
    if (interlaced) {
        for (auto [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = first; y < frameHeight; y += step) order.push_back(y);
    } else {
        for (int y = 0; y < frameHeight; ++y) order.push_back(y);
    }
    std::vector<GifPixelType> row(static_cast<std::size_t>(frameWidth));
    if (order.size() > rows) order.resize(rows);
    for (int y : order) {
        std::fill(row.begin(), row.end(), GifPixelType(y % 8));
        EGifPutLine(gif, row.data(), frameWidth);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

}  // namespace

TEST(CodecTests, AnInterlacedGifFrameComesOutTopToBottom) {
    auto animated = AnimatedImage::decode(encodeGifFrame(2, 11, 2, 11, true));
    ASSERT_TRUE(animated);
    ASSERT_EQ(animated->frames.size(), 1u);
    for (int y = 0; y < 11; ++y) {
        SCOPED_TRACE(y);
        const auto pixel = animated->frames[0].image.pixel(1, y).rgba8();
        EXPECT_EQ(pixel >> 24, std::uint32_t(y % 8 * 30));
    }
}

TEST(CodecTests, LosslessWebpKeepsChannelOrderAndAlpha) {
    auto rgba = fixtureRgba();
    std::uint8_t* encoded = nullptr;
    std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), 4, 2, 16, &encoded);
    ASSERT_GT(size, 0u);
    std::vector<std::uint8_t> bytes(encoded, encoded + size);
    WebPFree(encoded);
    auto image = Image::decode(bytes, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size{2, 1}));
    EXPECT_EQ(image->pixel(0, 0).rgba8(), 0xFF0000FFu);
    EXPECT_EQ(image->pixel(1, 0).rgba8(), 0x00FF00FFu);
    EXPECT_EQ(image->pixel(2, 0).rgba8(), 0x0000FFFFu);
    EXPECT_NEAR(image->pixel(3, 0).a, 128 / 255.0, 0.01);
    EXPECT_NEAR(image->pixel(3, 0).r, 1, 0.02);
}

TEST(CodecTests, AnimatedWebpGivesEveryFrameWithItsDuration) {
    WebPAnimEncoderOptions options;
    ASSERT_TRUE(WebPAnimEncoderOptionsInit(&options));
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(2, 2, &options);
    ASSERT_TRUE(encoder);
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = 1;
    int timestamp = 0;
    for (std::uint32_t argb : {0xFFFF0000u, 0xFF0000FFu}) {
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.use_argb = 1;
        picture.width = picture.height = 2;
        WebPPictureAlloc(&picture);
        for (int i = 0; i < 4; ++i) picture.argb[i] = argb;
        WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
        WebPPictureFree(&picture);
        timestamp += argb == 0xFFFF0000u ? 100 : 250;
    }
    WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
    WebPData data;
    WebPDataInit(&data);
    ASSERT_TRUE(WebPAnimEncoderAssemble(encoder, &data));
    std::vector<std::uint8_t> bytes(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);

    auto animated = AnimatedImage::decode(bytes);
    ASSERT_TRUE(animated);
    ASSERT_EQ(animated->frames.size(), 2u);
    EXPECT_EQ(animated->frames[0].image.pixel(1, 1).rgba8(), 0xFF0000FFu);
    EXPECT_EQ(animated->frames[1].image.pixel(0, 0).rgba8(), 0x0000FFFFu);
    EXPECT_DOUBLE_EQ(animated->frames[0].duration, 0.1);
    EXPECT_DOUBLE_EQ(animated->frames[1].duration, 0.25);
}

TEST(CodecTests, JpegDecodesToOpaqueColour) {
    auto bytes = encodeJpeg(16, 8, 200, 40, 90);
    auto image = Image::decode(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 16);
    EXPECT_EQ(image->pixelHeight(), 8);
    Color c = image->pixel(8, 4);
    EXPECT_NEAR(c.r * 255, 200, 4);
    EXPECT_NEAR(c.g * 255, 40, 4);
    EXPECT_NEAR(c.b * 255, 90, 4);
    EXPECT_EQ(c.a, 1);
    bytes.resize(bytes.size() / 2);  // cut short: no image, no crash
    EXPECT_FALSE(Image::decode(bytes));
}

TEST(CodecTests, GifFramesDecodeWithTheirDelays) {
    auto animated = AnimatedImage::decode(encodeGif(3, 2, 2));
    ASSERT_TRUE(animated);
    ASSERT_EQ(animated->frames.size(), 2u);
    EXPECT_EQ(animated->frames[0].image.pixel(2, 1).rgba8(), 0xFF0000FFu);
    EXPECT_EQ(animated->frames[1].image.pixel(0, 0).rgba8(), 0x0000FFFFu);
    EXPECT_DOUBLE_EQ(animated->frames[1].duration, 0.1);
}

// Server bytes are bounded: a canvas over the pixel limit, or an animation whose frames together pass
// the byte budget, is refused with an error before its pixels are allocated; `decode` answers nothing.
TEST(CodecTests, DecodingRefusesCanvasesAndAnimationsPastTheLimits) {
    using Reason = ImageDecodeError::Reason;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        ImageDecodeLimits limits;
        std::optional<Reason> refusal;
    };
    const ImageDecodeLimits fourPixels{4, 1 << 20};
    const ImageDecodeLimits threeFramesOf2x2{1 << 20, 3 * 2 * 2 * 4};
    const Case cases[] = {
        {"jpeg within", encodeJpeg(2, 2, 1, 2, 3), fourPixels, std::nullopt},
        {"jpeg over", encodeJpeg(3, 2, 1, 2, 3), fourPixels, Reason::tooManyPixels},
        {"png over", Image(5, 1).pngData(), fourPixels, Reason::tooManyPixels},
        {"gif over", encodeGif(5, 1, 1), fourPixels, Reason::tooManyPixels},
        {"webp over", encodeAnimatedWebp(1, 5, 2), fourPixels, Reason::tooManyPixels},
        {"gif frames within", encodeGif(2, 2, 3), threeFramesOf2x2, std::nullopt},
        {"gif frames over", encodeGif(2, 2, 4), threeFramesOf2x2, Reason::overAnimationBudget},
        {"webp frames within", encodeAnimatedWebp(2, 2, 3), threeFramesOf2x2, std::nullopt},
        {"webp frames over", encodeAnimatedWebp(2, 2, 4), threeFramesOf2x2, Reason::overAnimationBudget},
        // A frame's own size is checked before its pixels are read, whatever the canvas.
        {"gif frame over on a small canvas", encodeGifFrame(2, 2, 3, 2, false), fourPixels,
         Reason::tooManyPixels},
        {"gif frame of 65535 x 65535",
         encodeGifFrame(2, 2, 65535, 65535, false, 1),
         {},
         Reason::tooManyPixels},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.refusal) {
            EXPECT_TRUE(AnimatedImage::decodeChecked(c.bytes, 1, c.limits));
            continue;
        }
        try {
            AnimatedImage::decodeChecked(c.bytes, 1, c.limits);
            ADD_FAILURE() << "not refused";
        } catch (const ImageDecodeError& error) {
            EXPECT_EQ(error.reason(), *c.refusal);
        }
        EXPECT_FALSE(Image::decode(c.bytes, 1, c.limits));
    }
}

TEST(CodecTests, JpegEncodingRoundTripsOverBlack) {
    Image image(8, 8);
    image.fill(Color::rgb255(30, 160, 220));
    image.setPixel(0, 0, Color::rgb255(255, 255, 255, 0));  // transparent: black in a JPEG
    auto bytes = image.jpegData(0.95);
    auto back = Image::decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 8);
    Color c = back->pixel(6, 6);
    EXPECT_NEAR(c.r * 255, 30, 6);
    EXPECT_NEAR(c.g * 255, 160, 6);
    EXPECT_NEAR(c.b * 255, 220, 6);
    EXPECT_LT(back->pixel(0, 0).r, 0.5);
    EXPECT_LT(Image(64, 64).jpegData(0.1).size(), Image(64, 64).jpegData(1).size() + 1);
    EXPECT_TRUE(Image().jpegData().empty());
}

TEST(CodecTests, ExifOrientationIsReadFromTheJpegHeader) {
    // An APP1 segment with a one-entry IFD holding the orientation tag, in either byte order.
    auto withOrientation = [](std::uint8_t value, bool little) {
        auto jpeg = encodeJpeg(2, 2, 0, 0, 0);
        std::vector<std::uint8_t> tiff =
            little ? std::vector<std::uint8_t>{'I',  'I', 42, 0, 8, 0, 0, 0,     1, 0, 0x12,
                                               0x01, 3,   0,  1, 0, 0, 0, value, 0, 0, 0}
                   : std::vector<std::uint8_t>{'M',  'M', 0, 42, 0, 0, 0, 8, 0,     1, 0x01,
                                               0x12, 0,   3, 0,  0, 0, 1, 0, value, 0, 0};
        std::vector<std::uint8_t> segment{0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
        segment.insert(segment.end(), tiff.begin(), tiff.end());
        segment.insert(segment.end(), {0, 0, 0, 0});  // no next IFD
        const std::size_t length = segment.size() - 2;
        segment[2] = std::uint8_t(length >> 8), segment[3] = std::uint8_t(length & 0xFF);
        jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
        return jpeg;
    };
    EXPECT_EQ(exifOrientation(withOrientation(6, true)), ImageOrientation::right);
    EXPECT_EQ(exifOrientation(withOrientation(8, false)), ImageOrientation::left);
    EXPECT_EQ(exifOrientation(withOrientation(3, true)), ImageOrientation::down);
    EXPECT_EQ(exifOrientation(withOrientation(2, false)), ImageOrientation::upMirrored);
    EXPECT_EQ(exifOrientation(encodeJpeg(2, 2, 0, 0, 0)), ImageOrientation::up);
    EXPECT_EQ(exifOrientation(Image(2, 2).pngData()), ImageOrientation::up);
    // The bitmap stays as stored and the segment does not disturb decoding.
    EXPECT_TRUE(Image::decode(withOrientation(6, true)));
}
