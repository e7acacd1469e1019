#include <Media/VideoFile.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <mutex>

namespace platform::media {

namespace {

// After this many packets in a row that the decoder refuses, the stream is given up.
constexpr int kMaxRefusedPacketsInARow = 32;

std::string avErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Broken input is reported through our errors; the library's own console lines would only repeat
// them on stderr.
void quietenLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

double seconds(std::int64_t value, AVRational base) {
    return double(value) * base.num / base.den;
}

}  // namespace

struct VideoFile::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    AVRational timeBase{1, 1};
    double startTime = 0;
    double duration = 0;
    double frameRate = 30;
    int width = 0;
    int height = 0;
    VideoLimits limits;
    bool draining = false;
    double lastTime = -1;

    ~State() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    bool withinLimits(int w, int h) const {
        return w > 0 && h > 0 && w <= limits.maxSide && h <= limits.maxSide;
    }

    VideoFrame convert() {
        if (!withinLimits(frame->width, frame->height))
            throw VideoError("The video has a picture of " + std::to_string(frame->width) + " × " +
                             std::to_string(frame->height) + " pixels, outside the accepted sizes");
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format),
                                      frame->width, frame->height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr,
                                      nullptr, nullptr);
        if (!scaler) throw VideoError("The video's pixel format cannot be converted");
        gfx::Image image(frame->width, frame->height);
        std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(image.mutableData()), nullptr, nullptr,
                                   nullptr};
        int strides[4] = {image.stride(), 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        double time = frame->best_effort_timestamp == AV_NOPTS_VALUE
                          ? lastTime + 1 / frameRate
                          : seconds(frame->best_effort_timestamp, timeBase) - startTime;
        if (!std::isfinite(time) || time < 0) time = std::max(lastTime, 0.0);
        lastTime = time;
        av_frame_unref(frame);
        return {time, std::move(image)};
    }
};

VideoFile::VideoFile(const std::filesystem::path& file, VideoLimits limits)
    : state_(std::make_unique<State>()) {
    quietenLibraryLog();
    auto& s = *state_;
    s.limits = limits;
    // Only the MP4 demuxer over the file protocol: no probing for other formats, no playlists or
    // references that would reach other files or the network.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const std::string url = "file:" + file.string();
    int rc = avformat_open_input(&s.format, url.c_str(), av_find_input_format("mp4"), &options);
    av_dict_free(&options);
    if (rc < 0) throw VideoError("The file is not a readable MP4 video: " + avErrorText(rc));
    rc = avformat_find_stream_info(s.format, nullptr);
    if (rc < 0) throw VideoError("The MP4 file's streams cannot be read: " + avErrorText(rc));
    const AVCodec* decoder = nullptr;
    s.stream = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s.stream < 0 || !decoder) throw VideoError("The MP4 file holds no video stream that can be decoded");
    AVStream* stream = s.format->streams[s.stream];
    const AVCodecParameters* parameters = stream->codecpar;
    if (!s.withinLimits(parameters->width, parameters->height))
        throw VideoError("The video's pictures are " + std::to_string(parameters->width) + " × " +
                         std::to_string(parameters->height) + " pixels, outside the accepted sizes");
    s.width = parameters->width;
    s.height = parameters->height;
    s.codec = avcodec_alloc_context3(decoder);
    if (!s.codec || avcodec_parameters_to_context(s.codec, parameters) < 0)
        throw VideoError("The video's decoder cannot be set up");
    // Decoding already runs off the main thread; one thread per file keeps several players light.
    s.codec->thread_count = 1;
    rc = avcodec_open2(s.codec, decoder, nullptr);
    if (rc < 0) throw VideoError("The video's decoder cannot be opened: " + avErrorText(rc));
    s.timeBase = stream->time_base;
    if (s.timeBase.num <= 0 || s.timeBase.den <= 0)
        throw VideoError("The video stream has no valid time base");
    if (stream->start_time != AV_NOPTS_VALUE) s.startTime = seconds(stream->start_time, s.timeBase);
    double duration = stream->duration != AV_NOPTS_VALUE     ? seconds(stream->duration, s.timeBase)
                      : s.format->duration != AV_NOPTS_VALUE ? double(s.format->duration) / AV_TIME_BASE
                                                             : 0;
    s.duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    const AVRational rate = av_guess_frame_rate(s.format, stream, nullptr);
    if (rate.num > 0 && rate.den > 0) {
        const double fps = av_q2d(rate);
        if (std::isfinite(fps) && fps >= 1 && fps <= 240) s.frameRate = fps;
    }
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
    if (!s.packet || !s.frame) throw VideoError("Out of memory for the video's frames");
}

VideoFile::~VideoFile() = default;

int VideoFile::pixelWidth() const {
    return state_->width;
}
int VideoFile::pixelHeight() const {
    return state_->height;
}
double VideoFile::duration() const {
    return state_->duration;
}
double VideoFile::frameRate() const {
    return state_->frameRate;
}

std::optional<VideoFrame> VideoFile::nextFrame() {
    auto& s = *state_;
    int refusedInARow = 0;
    for (;;) {
        int rc = avcodec_receive_frame(s.codec, s.frame);
        if (rc == 0) return s.convert();
        if (rc == AVERROR_EOF) return std::nullopt;
        if (rc != AVERROR(EAGAIN)) throw VideoError("The video cannot be decoded: " + avErrorText(rc));
        if (s.draining) return std::nullopt;
        rc = av_read_frame(s.format, s.packet);
        if (rc < 0) {
            // The end of the data, whether the file is whole or cut short: what is decoded is shown.
            s.draining = true;
            avcodec_send_packet(s.codec, nullptr);
            continue;
        }
        if (s.packet->stream_index == s.stream) {
            rc = avcodec_send_packet(s.codec, s.packet);
            if (rc < 0 && rc != AVERROR(EAGAIN)) {
                if (++refusedInARow >= kMaxRefusedPacketsInARow) {
                    av_packet_unref(s.packet);
                    throw VideoError("The video's data cannot be decoded: " + avErrorText(rc));
                }
            } else {
                refusedInARow = 0;
            }
        }
        av_packet_unref(s.packet);
    }
}

}  // namespace platform::media
