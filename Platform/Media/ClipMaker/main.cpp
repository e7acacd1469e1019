// Makes the app's short clips and stills from frames drawn with Platform/Graphics (Cairo), encoded
// with libavcodec's MPEG-4 part 2 encoder into MP4 files:
//
//   mirevan-clip-maker welcome <clip.mp4> <still.jpg>   the welcome screen's loop and its first frame
//   mirevan-clip-maker logo <logo@2x.png>               the welcome screen's logo
//   mirevan-clip-maker pattern <clip.mp4> [faststart]   a test clip: 20 frames at 10 a second, each
//                                                       a flat grey of 8 + 12 × its index
#include <Graphics/Painter.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace platform::gfx;

struct ClipFormat {
    int width = 0;
    int height = 0;
    int fps = 0;
    int frames = 0;
    bool faststart = false;
};

void check(int rc, const char* what) {
    if (rc >= 0) return;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(rc, text, sizeof text);
    throw std::runtime_error(std::string(what) + ": " + text);
}

// Encodes `clip.frames` frames drawn by `draw(painter, index)` into an MP4 file.
void writeClip(const std::string& path, const ClipFormat& clip,
               const std::function<void(Painter&, int)>& draw) {
    AVFormatContext* format = nullptr;
    check(avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str()), "output");
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) throw std::runtime_error("libavcodec has no MPEG-4 encoder");
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->width = clip.width;
    codec->height = clip.height;
    codec->time_base = {1, clip.fps};
    codec->framerate = {clip.fps, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->gop_size = clip.fps;
    codec->max_b_frames = 0;
    // A fixed, fine quantiser: flat test colours come back within a few levels.
    codec->flags |= AV_CODEC_FLAG_QSCALE;
    codec->global_quality = FF_QP2LAMBDA * 2;
    if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(codec, encoder, nullptr), "encoder");
    check(avcodec_parameters_from_context(stream->codecpar, codec), "stream parameters");
    stream->time_base = codec->time_base;
    check(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE), "file");
    AVDictionary* options = nullptr;
    if (clip.faststart) av_dict_set(&options, "movflags", "+faststart", 0);
    check(avformat_write_header(format, &options), "header");
    av_dict_free(&options);

    SwsContext* scaler = sws_getContext(clip.width, clip.height, AV_PIX_FMT_RGB32, clip.width, clip.height,
                                        AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = clip.width;
    frame->height = clip.height;
    check(av_frame_get_buffer(frame, 0), "frame");
    AVPacket* packet = av_packet_alloc();
    const auto drain = [&] {
        for (;;) {
            const int rc = avcodec_receive_packet(codec, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
            check(rc, "encode");
            packet->duration = 1;  // one frame: the last one keeps its time on screen
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(format, packet), "write");
        }
    };
    for (int index = 0; index < clip.frames; ++index) {
        Image canvas(clip.width, clip.height);
        {
            Painter painter(canvas);
            draw(painter, index);
        }
        check(av_frame_make_writable(frame), "frame");
        const std::uint8_t* source[4] = {reinterpret_cast<const std::uint8_t*>(canvas.data()), nullptr,
                                         nullptr, nullptr};
        const int sourceStride[4] = {canvas.stride(), 0, 0, 0};
        sws_scale(scaler, source, sourceStride, 0, clip.height, frame->data, frame->linesize);
        frame->pts = index;
        check(avcodec_send_frame(codec, frame), "encode");
        drain();
    }
    check(avcodec_send_frame(codec, nullptr), "flush");
    drain();
    check(av_write_trailer(format), "trailer");
    av_packet_free(&packet);
    av_frame_free(&frame);
    sws_freeContext(scaler);
    avcodec_free_context(&codec);
    avio_closep(&format->pb);
    avformat_free_context(format);
}

// Night blue to violet, with soft lights drifting on closed paths, so the last frame leads into the
// first.
void drawWelcome(Painter& painter, int index, int frames, double w, double h) {
    painter.fill(
        Path::rect({0, 0, w, h}),
        LinearGradient{Gradient::evenly({Color::hex(0x2a1f5c), Color::hex(0x3d2a78), Color::hex(0x10183a)})});
    const double phase = 2 * M_PI * index / frames;
    struct Light {
        double x, y, radius, orbit, speed;
        std::uint32_t color;
    };
    const Light lights[] = {{0.25, 0.22, 0.30, 0.05, 1, 0x8a6cff},
                            {0.78, 0.35, 0.26, 0.06, -1, 0xff7ab8},
                            {0.45, 0.58, 0.34, 0.04, 2, 0x5fb4ff},
                            {0.70, 0.80, 0.22, 0.05, -2, 0xb38bff}};
    for (const auto& light : lights) {
        const double cx = (light.x + light.orbit * std::cos(phase * light.speed)) * w;
        const double cy = (light.y + light.orbit * std::sin(phase * light.speed)) * h;
        const double r = light.radius * w;
        RadialGradient glow{Gradient({{Color::hex(light.color, 0.55), 0}, {Color::hex(light.color, 0), 1}}),
                            {0.5, 0.5},
                            0,
                            r};
        painter.fill(Path::ellipse({cx - r, cy - r, 2 * r, 2 * r}), glow);
    }
}

void drawLogo(Painter& painter, double w, double h) {
    const double d = h * 0.8;
    const Rect ring{w / 2 - d / 2, h * 0.1, d, d};
    StrokeStyle stroke;
    stroke.lineWidth = d * 0.12;
    const double inset = d * 0.06;
    painter.stroke(Path::ellipse({ring.minX() + inset, ring.minY() + inset, d - 2 * inset, d - 2 * inset}),
                   Color::white(), stroke);
    const double dot = d * 0.28;
    painter.fill(Path::ellipse({w / 2 - dot / 2, h * 0.1 + d / 2 - dot / 2, dot, dot}), Color::white());
}

int usage() {
    std::fprintf(stderr,
                 "usage: mirevan-clip-maker welcome CLIP.mp4 STILL.jpg | logo LOGO.png | pattern CLIP.mp4 "
                 "[faststart]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string kind = argv[1];
    try {
        if (kind == "welcome" && argc == 4) {
            const ClipFormat clip{288, 624, 24, 96, true};
            const auto draw = [&](Painter& painter, int index) {
                drawWelcome(painter, index, clip.frames, clip.width, clip.height);
            };
            writeClip(argv[2], clip, draw);
            Image still(clip.width, clip.height);
            {
                Painter painter(still);
                draw(painter, 0);
            }
            const auto jpeg = still.jpegData(0.85);
            std::ofstream(argv[3], std::ios::binary)
                .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
        } else if (kind == "logo" && argc == 3) {
            Image logo(168, 168, 2);
            {
                Painter painter(logo);
                drawLogo(painter, 84, 84);
            }
            if (!logo.writePNG(argv[2])) throw std::runtime_error("cannot write the logo");
        } else if (kind == "pattern" && (argc == 3 || argc == 4)) {
            const bool faststart = argc == 4 && std::string(argv[3]) == "faststart";
            writeClip(argv[2], {160, 120, 10, 20, faststart}, [](Painter& painter, int index) {
                const int grey = 8 + 12 * index;
                painter.fill(Path::rect({0, 0, 160, 120}), Color::rgb255(grey, grey, grey));
            });
        } else {
            return usage();
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "mirevan-clip-maker: %s\n", failure.what());
        return 1;
    }
    return 0;
}
