#include <Media/Microphone.h>

#include <Media/AudioFile.h>
#include <Runtime/DispatchQueue.h>

#include <SDL.h>

#include <cstdlib>

namespace platform::media {

namespace {

// SDL's audio subsystem, started once for the process when a device is first looked for.
bool audioSubsystemReady() {
    static const bool ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return ready;
}

void SDLCALL captureCallback(void* userdata, Uint8* stream, int length) {
    auto* sink = static_cast<std::function<void(const std::int16_t*, std::size_t)>*>(userdata);
    (*sink)(reinterpret_cast<const std::int16_t*>(stream), std::size_t(length) / sizeof(std::int16_t));
}

}  // namespace

Microphone::Source Microphone::defaultSource() {
    if (const char* file = std::getenv("MIREVAN_AUDIO_INPUT"); file && *file) return File{file};
    if (audioSubsystemReady() && SDL_GetNumAudioDevices(1) > 0) return Device{};
    return Silence{};
}

std::shared_ptr<Microphone> Microphone::make(Source source) {
    auto microphone = std::shared_ptr<Microphone>(new Microphone(std::move(source)));
    if (std::holds_alternative<Device>(microphone->source_)) microphone->openDevice();
    return microphone;
}

Microphone::Microphone(Source source)
    : source_(std::move(source)), queue_(std::make_shared<DispatchQueue>("microphone")) {
    if (const auto* file = std::get_if<File>(&source_)) {
        try {
            fileAudio_ = AudioFile::readAsMono16k(file->path);
        } catch (const AudioFileError&) {
            source_ = Silence{};
        }
    }
}

Microphone::~Microphone() {
    {
        std::lock_guard lock(mutex_);
        running_ = false;
        if (timer_) Clock::shared()->cancel(std::exchange(timer_, 0));
    }
    closeDevice();
}

// The device's callback runs on SDL's audio thread; what it hears waits here for the next tick.
void Microphone::openDevice() {
    if (!audioSubsystemReady()) {
        source_ = Silence{};
        return;
    }
    auto sink = new std::function<void(const std::int16_t*, std::size_t)>(
        [this](const std::int16_t* samples, std::size_t count) {
            std::lock_guard lock(mutex_);
            // At most two seconds wait: a stalled consumer loses the oldest audio, not memory.
            captured_.insert(captured_.end(), samples, samples + count);
            if (captured_.size() > std::size_t(kSampleRate) * 2)
                captured_.erase(captured_.begin(), captured_.end() - std::ptrdiff_t(kSampleRate) * 2);
        });
    SDL_AudioSpec wanted{};
    wanted.freq = int(kSampleRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    wanted.callback = captureCallback;
    wanted.userdata = sink;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 1, &wanted, &obtained, 0);
    if (device_ == 0) {
        delete sink;
        source_ = Silence{};
        return;
    }
    deviceSink_ = sink;
    SDL_PauseAudioDevice(device_, 0);
}

void Microphone::closeDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(std::exchange(device_, 0));
    delete static_cast<std::function<void(const std::int16_t*, std::size_t)>*>(
        std::exchange(deviceSink_, nullptr));
}

void Microphone::start(std::function<void(const AudioPCMBuffer&)> handler) {
    {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
        if (running_) return;
        running_ = true;
        startedAt_ = Clock::shared()->uptime();
        delivered_ = 0;
        captured_.clear();
    }
    scheduleNext();
}

void Microphone::stop() {
    std::lock_guard lock(mutex_);
    running_ = false;
    handler_ = nullptr;
    if (timer_) Clock::shared()->cancel(std::exchange(timer_, 0));
}

bool Microphone::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

// Deadlines count from the start, so buffers keep their 0.2 s pace however late a tick runs.
void Microphone::scheduleNext() {
    auto clock = Clock::shared();
    std::weak_ptr<Microphone> weak = weak_from_this();
    std::lock_guard lock(mutex_);
    if (!running_) return;
    const double deadline = startedAt_ + double(delivered_ + 1) * kBufferInterval;
    timer_ = clock->schedule(deadline, [weak] {
        if (auto microphone = weak.lock())
            microphone->queue_->async(weak, [](Microphone& self) { self.tick(); });
    });
}

void Microphone::tick() {
    std::function<void(const AudioPCMBuffer&)> handler;
    {
        std::lock_guard lock(mutex_);
        if (!running_) return;
        timer_ = 0;
        ++delivered_;
        handler = handler_;
    }
    AudioPCMBuffer buffer = nextBuffer();
    if (handler) handler(buffer);
    scheduleNext();
}

AudioPCMBuffer Microphone::nextBuffer() {
    AudioPCMBuffer buffer;
    buffer.format = {kSampleRate, 1};
    buffer.samples.assign(kFramesPerBuffer, 0);
    if (std::holds_alternative<File>(source_)) {
        const std::size_t left =
            fileAudio_.samples.size() - std::min(filePosition_, fileAudio_.samples.size());
        const std::size_t count = std::min(left, kFramesPerBuffer);
        std::copy_n(fileAudio_.samples.begin() + std::ptrdiff_t(filePosition_), count,
                    buffer.samples.begin());
        filePosition_ += count;
    } else if (std::holds_alternative<Device>(source_)) {
        std::lock_guard lock(mutex_);
        const std::size_t count = std::min(captured_.size(), kFramesPerBuffer);
        std::copy_n(captured_.begin(), count, buffer.samples.begin());
        captured_.erase(captured_.begin(), captured_.begin() + std::ptrdiff_t(count));
    }
    return buffer;
}

}  // namespace platform::media
