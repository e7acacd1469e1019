#include <Mirevan/Utilities/Logging/LogFramework.h>

#include <Mirevan/Utilities/Logging/Detail/RollingLogFileSink.h>

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <variant>

namespace mirevan {
namespace {

spdlog::level::level_enum spdlogLevel(LogSeverity severity) {
    switch (severity) {
        case LogSeverity::error:
            return spdlog::level::err;
        case LogSeverity::warning:
            return spdlog::level::warn;
        case LogSeverity::info:
            return spdlog::level::info;
        case LogSeverity::debug:
            return spdlog::level::debug;
    }
    return spdlog::level::info;
}

spdlog::log_clock::time_point timePoint(double secondsSince1970) {
    return spdlog::log_clock::time_point(std::chrono::duration_cast<spdlog::log_clock::duration>(
        std::chrono::duration<double>(secondsSince1970)));
}

constexpr const char* kPattern = "%Y-%m-%d %H:%M:%S.%e [%l] %v";

}  // namespace

// One writer thread does all the work, in the order it was handed over: messages and changes
// of the outputs alike. A synchronous caller waits for the sequence number of its item.
struct LogFramework::Impl {
    using Work = std::variant<Message, std::function<void()>>;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable written;
    std::deque<std::pair<std::uint64_t, Work>> queue;
    std::uint64_t nextSequence = 1;
    std::uint64_t doneSequence = 0;
    bool stopping = false;
    std::shared_ptr<spdlog::logger> logger = std::make_shared<spdlog::logger>("mirevan");
    std::thread writer;

    Impl() {
        logger->set_level(spdlog::level::trace);  // the handler filters; the framework passes everything
        writer = std::thread([this] { run(); });
    }

    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        writer.join();
    }

    void submit(Work work, bool wait) {
        std::unique_lock lock(mutex);
        const auto sequence = nextSequence++;
        queue.emplace_back(sequence, std::move(work));
        wake.notify_one();
        if (wait) written.wait(lock, [&] { return doneSequence >= sequence; });
    }

    void run() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            if (queue.empty()) return;
            auto [sequence, work] = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            if (auto* message = std::get_if<Message>(&work)) {
                write(*message);
            } else {
                std::get<std::function<void()>>(work)();
            }
            lock.lock();
            doneSequence = sequence;
            written.notify_all();
        }
    }

    void write(const Message& message) {
        const spdlog::source_loc location{message.file.c_str(), static_cast<int>(message.line),
                                          message.function.c_str()};
        logger->log(timePoint(message.timestamp), location, spdlogLevel(message.severity), message.text);
        if (message.severity == LogSeverity::error) logger->flush();
    }

    void addSink(spdlog::sink_ptr sink) {
        sink->set_pattern(kPattern);
        submit([this, sink = std::move(sink)] { logger->sinks().push_back(sink); }, true);
    }
};

LogFramework& LogFramework::shared() {
    // Never destroyed: entries may still be logged while the process shuts down.
    static auto* framework = new LogFramework();
    return *framework;
}

LogFramework::LogFramework() : impl_(std::make_unique<Impl>()) {}

LogFramework::~LogFramework() = default;

void LogFramework::addSystemLogOutput() {
    impl_->addSink(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
}

void LogFramework::addFileOutput(std::shared_ptr<FileLogManager> manager, double rollingPeriod,
                                 std::size_t maximumNumberOfLogFiles) {
    impl_->addSink(std::make_shared<detail::RollingLogFileSink>(std::move(manager), rollingPeriod,
                                                                maximumNumberOfLogFiles));
}

void LogFramework::log(Message message, bool synchronous) {
    impl_->submit(std::move(message), synchronous);
}

void LogFramework::flush() {
    impl_->submit([this] { impl_->logger->flush(); }, true);
}

}  // namespace mirevan
