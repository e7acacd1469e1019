#include <Graphics/Internal/ImageCodecs.h>

#include <Graphics/Internal/PixelFormat.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>
#include <webp/demux.h>

namespace platform::gfx::internal {

void checkCanvas(std::int64_t width, std::int64_t height, std::int64_t frames,
                 const ImageDecodeLimits& limits) {
    const std::int64_t pixels = width * height;  // each side is below 2^31, so this cannot overflow
    if (pixels > limits.maxPixels)
        throw ImageDecodeError(ImageDecodeError::Reason::tooManyPixels,
                               "An image of " + std::to_string(width) + " x " + std::to_string(height) +
                                   " pixels is over the limit of " + std::to_string(limits.maxPixels));
    if (frames > 1 && pixels * 4 > limits.maxAnimationBytes / frames)
        throw ImageDecodeError(ImageDecodeError::Reason::overAnimationBudget,
                               "An animation of " + std::to_string(frames) + " frames of " +
                                   std::to_string(width) + " x " + std::to_string(height) +
                                   " pixels is over the budget of " +
                                   std::to_string(limits.maxAnimationBytes) + " bytes");
}

Image imageFromRgba(const std::uint8_t* rgba, int width, int height, double scale) {
    Image out(width, height, scale);
    std::uint32_t* d = out.mutableData();
    for (std::size_t i = 0, n = std::size_t(width) * std::size_t(height); i < n; ++i, rgba += 4)
        d[i] = premultiply(rgba[0], rgba[1], rgba[2], rgba[3]);
    return out;
}

// ---- PNG ------------------------------------------------------------------------------------

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, double scale,
                               const ImageDecodeLimits& limits) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    if (image.width == 0 || image.height == 0 || image.width > 32768 || image.height > 32768) {
        png_image_free(&image);
        return std::nullopt;
    }
    try {
        checkCanvas(image.width, image.height, 1, limits);
    } catch (...) {
        png_image_free(&image);
        throw;
    }
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return imageFromRgba(rgba.data(), int(image.width), int(image.height), scale);
}

std::vector<std::uint8_t> encodePng(const Image& img) {
    if (img.isNull()) return {};
    std::vector<std::uint8_t> rgba(std::size_t(img.pixelWidth()) * std::size_t(img.pixelHeight()) * 4);
    const std::uint32_t* s = img.data();
    for (std::size_t i = 0, n = rgba.size() / 4; i < n; ++i) {
        auto c = unpremultiply(s[i]);
        rgba[i * 4] = c.r, rgba[i * 4 + 1] = c.g, rgba[i * 4 + 2] = c.b, rgba[i * 4 + 3] = c.a;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(img.pixelWidth());
    image.height = png_uint_32(img.pixelHeight());
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

// ---- JPEG -----------------------------------------------------------------------------------

namespace {
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};
[[noreturn]] void jpegErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
void jpegSilence(j_common_ptr) {}
}  // namespace

std::optional<Image> decodeJpeg(std::span<const std::uint8_t> bytes, double scale,
                                const ImageDecodeLimits& limits) {
    jpeg_decompress_struct info;
    JpegError error;
    std::vector<std::uint8_t> rgb;  // constructed before the jump point so a jump skips no constructor
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.output_message = jpegSilence;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Checked outside the jump's reach: an exception must not cross longjmp frames.
    const std::int64_t headerWidth = info.image_width, headerHeight = info.image_height;
    if (headerWidth * headerHeight > limits.maxPixels) {
        jpeg_destroy_decompress(&info);
        checkCanvas(headerWidth, headerHeight, 1, limits);
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    int width = int(info.output_width), height = int(info.output_height);
    rgb.resize(std::size_t(width) * std::size_t(height) * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb.data() + std::size_t(info.output_scanline) * std::size_t(width) * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return imageFromRgba(rgb.data(), width, height, scale);
}

std::vector<std::uint8_t> encodeJpeg(const Image& img, double quality) {
    if (img.isNull()) return {};
    const int width = img.pixelWidth(), height = img.pixelHeight();
    std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
    const std::uint32_t* s = img.data();
    for (std::size_t i = 0, n = std::size_t(width) * std::size_t(height); i < n; ++i) {
        // Premultiplied pixels are the colour over black already.
        rgb[i * 3] = std::uint8_t((s[i] >> 16) & 0xFF);
        rgb[i * 3 + 1] = std::uint8_t((s[i] >> 8) & 0xFF);
        rgb[i * 3 + 2] = std::uint8_t(s[i] & 0xFF);
    }
    jpeg_compress_struct info;
    JpegError error;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.output_message = jpegSilence;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, int(std::clamp(quality, 0.0, 1.0) * 100 + 0.5), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = rgb.data() + std::size_t(info.next_scanline) * std::size_t(width) * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// ---- WebP -----------------------------------------------------------------------------------

std::optional<AnimatedImage> decodeWebp(std::span<const std::uint8_t> bytes, double scale,
                                        const ImageDecodeLimits& limits) {
    // The canvas and frame count come from the container before the decoder allocates its canvas.
    WebPData raw{bytes.data(), bytes.size()};
    if (WebPDemuxer* demux = WebPDemux(&raw)) {
        const std::int64_t width = WebPDemuxGetI(demux, WEBP_FF_CANVAS_WIDTH);
        const std::int64_t height = WebPDemuxGetI(demux, WEBP_FF_CANVAS_HEIGHT);
        const std::int64_t frames = WebPDemuxGetI(demux, WEBP_FF_FRAME_COUNT);
        WebPDemuxDelete(demux);
        checkCanvas(width, height, std::max<std::int64_t>(frames, 1), limits);
    }
    WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return std::nullopt;
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) return std::nullopt;
    WebPAnimInfo info;
    if (!WebPAnimDecoderGetInfo(decoder, &info)) {
        WebPAnimDecoderDelete(decoder);
        return std::nullopt;
    }
    AnimatedImage out;
    out.loopCount = int(info.loop_count);
    int previous = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        std::uint8_t* rgba = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &rgba, &timestamp)) {
            WebPAnimDecoderDelete(decoder);
            return std::nullopt;
        }
        out.frames.push_back({imageFromRgba(rgba, int(info.canvas_width), int(info.canvas_height), scale),
                              (timestamp - previous) / 1000.0});
        previous = timestamp;
    }
    WebPAnimDecoderDelete(decoder);
    if (out.frames.empty()) return std::nullopt;
    return out;
}

// ---- GIF ------------------------------------------------------------------------------------

namespace {
struct GifSource {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};
int gifRead(GifFileType* gif, GifByteType* buffer, int length) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    std::size_t n = std::min(std::size_t(std::max(length, 0)), source->bytes.size() - source->offset);
    std::memcpy(buffer, source->bytes.data() + source->offset, n);
    source->offset += n;
    return int(n);
}
}  // namespace

namespace {
// Closes the decoder however decoding ends.
struct GifCloser {
    GifFileType* gif;
    ~GifCloser() {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// Reads the extension blocks of one record; a graphics control block sets `control`.
bool readGifExtension(GifFileType* gif, GraphicsControlBlock& control) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
        DGifExtensionToGCB(block[0], block + 1, &control);
    while (block)
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    return true;
}

// Reads a frame's colour indices row by row, back into top-to-bottom order when interlaced.
bool readGifRaster(GifFileType* gif, std::vector<GifPixelType>& raster) {
    const auto& d = gif->Image;
    raster.assign(std::size_t(d.Width) * std::size_t(d.Height), 0);
    if (raster.empty()) {
        // Nothing to read but the (empty) code stream, which the next record must not see.
        GifPixelType none = 0;
        return DGifGetLine(gif, &none, 0) == GIF_OK;
    }
    const auto row = [&](int y) {
        return DGifGetLine(gif, &raster[std::size_t(y) * std::size_t(d.Width)], d.Width);
    };
    if (!d.Interlace) {
        for (int y = 0; y < d.Height; ++y)
            if (row(y) != GIF_OK) return false;
        return true;
    }
    constexpr int kOffsets[] = {0, 4, 2, 1};
    constexpr int kSteps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kOffsets[pass]; y < d.Height; y += kSteps[pass])
            if (row(y) != GIF_OK) return false;
    return true;
}
}  // namespace

// Reads one record at a time rather than the whole file at once, so that each frame's size and the
// animation's budget are checked before giflib allocates the frame: a small file can claim frames of
// 65535 x 65535 pixels whatever its canvas.
std::optional<AnimatedImage> decodeGif(std::span<const std::uint8_t> bytes, double scale,
                                       const ImageDecodeLimits& limits) {
    GifSource source{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, gifRead, &error);
    if (!gif) return std::nullopt;
    const GifCloser closer{gif};
    const int width = gif->SWidth, height = gif->SHeight;
    checkCanvas(width, height, 1, limits);
    if (width <= 0 || height <= 0) return std::nullopt;

    std::vector<std::uint8_t> canvas(std::size_t(width) * std::size_t(height) * 4, 0);
    std::vector<GifPixelType> raster;
    const GraphicsControlBlock noControl{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    GraphicsControlBlock control = noControl;
    AnimatedImage out;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif, &record) != GIF_OK) return std::nullopt;
        if (record == EXTENSION_RECORD_TYPE) {
            if (!readGifExtension(gif, control)) return std::nullopt;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) != GIF_OK) return std::nullopt;
        const GifImageDesc d = gif->Image;
        checkCanvas(d.Width, d.Height, 1, limits);
        checkCanvas(width, height, std::int64_t(out.frames.size()) + 1, limits);
        if (!readGifRaster(gif, raster)) return std::nullopt;
        // A control block applies to the one image after it.
        const GraphicsControlBlock frameControl = std::exchange(control, noControl);
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map) continue;
        std::vector<std::uint8_t> before;
        if (frameControl.DisposalMode == DISPOSE_PREVIOUS) before = canvas;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                int cx = d.Left + x, cy = d.Top + y;
                if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
                int index = raster[std::size_t(y) * std::size_t(d.Width) + std::size_t(x)];
                if (index == frameControl.TransparentColor || index >= map->ColorCount) continue;
                std::uint8_t* p = &canvas[(std::size_t(cy) * std::size_t(width) + std::size_t(cx)) * 4];
                p[0] = map->Colors[index].Red, p[1] = map->Colors[index].Green,
                p[2] = map->Colors[index].Blue, p[3] = 255;
            }
        }
        double delay = frameControl.DelayTime > 0 ? frameControl.DelayTime / 100.0 : 0.1;
        out.frames.push_back({imageFromRgba(canvas.data(), width, height, scale), delay});
        if (frameControl.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = std::max(0, d.Top); y < std::min(height, d.Top + d.Height); ++y)
                for (int x = std::max(0, d.Left); x < std::min(width, d.Left + d.Width); ++x)
                    std::memset(&canvas[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4], 0, 4);
        } else if (frameControl.DisposalMode == DISPOSE_PREVIOUS) {
            canvas = std::move(before);
        }
    } while (record != TERMINATE_RECORD_TYPE);
    if (out.frames.empty()) return std::nullopt;
    return out;
}

}  // namespace platform::gfx::internal
