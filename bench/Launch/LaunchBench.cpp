// A returning user's launch, process start to the first drawn frame and to the session's `started`:
// tools/run's launch step starts the local backend on loopback and signs the demo user in once, then
// each iteration starts the app (offscreen) and reads the moments it marks on a pipe. Reported: the
// median of the iterations (20) in milliseconds; build it Release for figures that mean anything.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

#if defined(MIREVAN_APP_PROGRAM)

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Lines read from a descriptor until a deadline.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    std::optional<std::string> next(Clock::time_point deadline) {
        for (;;) {
            if (auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd waiting{fd_, POLLIN, 0};
            if (::poll(&waiting, 1, int(left.count())) <= 0) continue;
            char chunk[512];
            ssize_t got = ::read(fd_, chunk, sizeof chunk);
            if (got <= 0) return std::nullopt;
            buffer_.append(chunk, std::size_t(got));
        }
    }

private:
    int fd_;
    std::string buffer_;
};

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (auto& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// Spawns `arguments` with `environment`, stdout and stderr to `output` and the pipe's write end at
// `markFd` (which may be stderr).
pid_t spawn(std::vector<std::string> arguments, std::vector<std::string> environment, int output,
            int pipeWrite, int markFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeWrite, markFd);
    pid_t pid = -1;
    auto argv = pointers(arguments);
    auto envp = pointers(environment);
    int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + arguments[0]);
    return pid;
}

void stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// The backend and the prepared sandbox of tools/run's launch step, for as long as it lives.
class LocalBackend {
public:
    LocalBackend()
        : folder_(fs::temp_directory_path() / ("mirevan-launch-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        int log = ::open((folder_ / "run.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // The launch step talks on stderr: the pipe takes its place.
        pid_ = spawn({"/bin/bash", std::string(MIREVAN_SOURCE_DIR) + "/tools/run", "--launch-only",
                      MIREVAN_BUILD_DIR, "--run-dir", (folder_ / "run").string(), "--no-app"},
                     environmentHere(), log, pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[1]);
        ::close(log);
        LineReader lines(pipeFds[0]);
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (auto line = lines.next(deadline)) {
            const std::string prefix = "  export ";
            if (line->rfind(prefix, 0) == 0) {
                auto assignment = line->substr(prefix.size());
                environment_[assignment.substr(0, assignment.find('='))] =
                    assignment.substr(assignment.find('=') + 1);
            }
            // After the exports it names the program to run: the last line before it waits.
            else if (!environment_.empty() && line->rfind("  ", 0) == 0)
                break;
        }
        readyPipe_ = pipeFds[0];
        if (environment_.count("MIREVAN_HOME") == 0) {
            stop(pid_);
            throw std::runtime_error("the launch step did not get ready; see " +
                                     (folder_ / "run.log").string());
        }
        environment_["SDL_VIDEODRIVER"] = "offscreen";
        environment_["MIREVAN_SCREENS"] = (folder_ / "screens").string();
        environment_["MIREVAN_LAUNCH_MARKS_FD"] = "3";
    }
    ~LocalBackend() {
        stop(pid_);
        ::close(readyPipe_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    struct Launch {
        double firstFrame = 0;
        double sessionStarted = 0;
    };

    // One launch of the app, ended once its session has started.
    Launch launchApp() {
        int marks[2];
        if (::pipe2(marks, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        int log = ::open((folder_ / "app.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        std::vector<std::string> environment = environmentHere();
        for (const auto& [name, value] : environment_) environment.push_back(name + "=" + value);
        const auto start = Clock::now();
        pid_t app = spawn({MIREVAN_APP_PROGRAM}, environment, log, marks[1], 3);
        ::close(marks[1]);
        ::close(log);
        Launch launch;
        LineReader lines(marks[0]);
        const auto deadline = start + std::chrono::seconds(30);
        auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
        while (auto mark = lines.next(deadline)) {
            if (*mark == "first-frame") launch.firstFrame = seconds();
            if (*mark == "session-started") {
                launch.sessionStarted = seconds();
                break;
            }
        }
        stop(app);
        ::close(marks[0]);
        if (launch.firstFrame == 0 || launch.sessionStarted == 0)
            throw std::runtime_error("the app marked no first frame or no session start; see " +
                                     (folder_ / "app.log").string());
        return launch;
    }

private:
    static std::vector<std::string> environmentHere() {
        std::vector<std::string> result;
        for (char** entry = environ; *entry; ++entry) {
            std::string text = *entry;
            if (text.rfind("MIREVAN_", 0) != 0 && text.rfind("SDL_", 0) != 0) result.push_back(text);
        }
        return result;
    }

    fs::path folder_;
    pid_t pid_ = -1;
    int readyPipe_ = -1;
    std::map<std::string, std::string> environment_;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_ReturningUserLaunch(benchmark::State& state) {
    LocalBackend backend;
    backend.launchApp();  // the first launch signs the demo user in and fills the caches: not counted
    std::vector<double> firstFrames;
    std::vector<double> starts;
    for (auto _ : state) {
        auto launch = backend.launchApp();
        firstFrames.push_back(launch.firstFrame);
        starts.push_back(launch.sessionStarted);
        state.SetIterationTime(launch.sessionStarted);
    }
    state.counters["first_frame_p50_ms"] = median(firstFrames) * 1000;
    state.counters["session_started_p50_ms"] = median(starts) * 1000;
}
BENCHMARK(BM_ReturningUserLaunch)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

#endif

}  // namespace
