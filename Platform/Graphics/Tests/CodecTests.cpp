#include <Graphics/Image.h>

#include <gtest/gtest.h>

#include <jpeglib.h>
#include <webp/encode.h>
#include <webp/mux.h>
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

}  // namespace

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
