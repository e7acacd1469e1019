#include <Services/TrackingAuthorization.h>

#include <Core/Data.h>
#include <Core/FileManager.h>
#include <Runtime/DispatchQueue.h>

#include <mutex>
#include <string>

namespace platform::services {

namespace {

const char* trackingStoredText(TrackingAuthorization::Status status) {
    switch (status) {
        case TrackingAuthorization::Status::authorized:
            return "authorized";
        case TrackingAuthorization::Status::restricted:
            return "restricted";
        default:
            return "denied";
    }
}

void deliverTrackingAnswer(std::function<void(TrackingAuthorization::Status)> completion,
                           TrackingAuthorization::Status status) {
    if (!completion) return;
    DispatchQueue::global()->async([completion = std::move(completion), status] { completion(status); });
}

}  // namespace

struct TrackingAuthorization::State {
    mutable std::mutex mutex;
    bool inSandbox = false;
    std::optional<std::filesystem::path> file;
    Status status = Status::notDetermined;
    std::optional<Status> answer;
    Prompt prompt;
    int requests = 0;

    // The sandbox's place is looked up on every use: the home folder can change (tests).
    std::optional<std::filesystem::path> place() const {
        if (inSandbox) return sandboxFile();
        return file;
    }

    Status read() const {
        const auto path = place();
        if (!path) return status;
        const auto bytes = FileManager::defaultManager().contentsIfReadable(*path);
        if (!bytes) return Status::notDetermined;
        const auto text = bytes->toString();
        if (text == "authorized") return Status::authorized;
        if (text == "restricted") return Status::restricted;
        // Anything else written there counts as a refusal, never as consent.
        return Status::denied;
    }

    void record(Status decided) {
        status = decided;
        if (const auto path = place()) {
            auto& files = FileManager::defaultManager();
            files.createDirectory(path->parent_path(), true);
            files.write(Data(std::string_view(trackingStoredText(decided))), *path);
        }
    }
};

TrackingAuthorization& TrackingAuthorization::shared() {
    static TrackingAuthorization authorization{SandboxFile{}};
    return authorization;
}

TrackingAuthorization::TrackingAuthorization(std::optional<std::filesystem::path> file)
    : state_(std::make_shared<State>()) {
    state_->file = std::move(file);
}

TrackingAuthorization::TrackingAuthorization(SandboxFile) : state_(std::make_shared<State>()) {
    state_->inSandbox = true;
}

std::filesystem::path TrackingAuthorization::sandboxFile() {
    return FileManager::defaultManager().path(SearchPathDirectory::library) / "Privacy" / "tracking";
}

TrackingAuthorization::Status TrackingAuthorization::status() const {
    std::lock_guard lock(state_->mutex);
    return state_->read();
}

void TrackingAuthorization::requestAuthorization(std::function<void(Status)> completion) {
    Prompt ask;
    {
        std::lock_guard lock(state_->mutex);
        ++state_->requests;
        if (state_->read() == Status::notDetermined) {
            if (state_->answer || !state_->prompt) {
                state_->record(state_->answer.value_or(Status::denied));
            } else {
                ask = state_->prompt;
            }
        }
        if (!ask) {
            deliverTrackingAnswer(std::move(completion), state_->read());
            return;
        }
    }
    ask([state = state_, completion = std::move(completion)](bool allowed) mutable {
        Status answer;
        {
            std::lock_guard lock(state->mutex);
            // A second question answered after the first keeps the first answer.
            if (state->read() == Status::notDetermined)
                state->record(allowed ? Status::authorized : Status::denied);
            answer = state->read();
        }
        deliverTrackingAnswer(std::move(completion), answer);
    });
}

void TrackingAuthorization::setPrompt(Prompt prompt) {
    std::lock_guard lock(state_->mutex);
    state_->prompt = std::move(prompt);
}

void TrackingAuthorization::setAnswer(Status answer) {
    std::lock_guard lock(state_->mutex);
    state_->answer = answer;
}

void TrackingAuthorization::clearAnswer() {
    std::lock_guard lock(state_->mutex);
    state_->answer.reset();
}

int TrackingAuthorization::requestCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

void TrackingAuthorization::reset() {
    std::lock_guard lock(state_->mutex);
    state_->status = Status::notDetermined;
    state_->requests = 0;
    if (const auto path = state_->place()) {
        std::error_code ignored;
        std::filesystem::remove(*path, ignored);
    }
}

}  // namespace platform::services
