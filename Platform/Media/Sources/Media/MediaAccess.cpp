#include <Media/MediaAccess.h>

#include <Core/FileManager.h>

#include <mutex>

namespace platform::media {

namespace fs = std::filesystem;

namespace {
std::mutex mutex;
MediaAccess::Prompt prompt;
std::optional<bool> preset;

const char* nameOf(MediaAccessKind kind) {
    switch (kind) {
        case MediaAccessKind::camera:
            return "camera";
        case MediaAccessKind::photoLibrary:
            return "photo-library";
        case MediaAccessKind::microphone:
            return "microphone";
    }
    return "unknown";
}
}  // namespace

fs::path MediaAccess::file(MediaAccessKind kind) {
    return FileManager::defaultManager().path(SearchPathDirectory::library) / "Privacy" / nameOf(kind);
}

MediaAccessStatus MediaAccess::status(MediaAccessKind kind) {
    auto bytes = FileManager::defaultManager().contentsIfReadable(file(kind));
    if (!bytes) return MediaAccessStatus::notDetermined;
    return bytes->toString() == "authorized" ? MediaAccessStatus::authorized : MediaAccessStatus::denied;
}

void MediaAccess::record(MediaAccessKind kind, bool allowed) {
    auto& files = FileManager::defaultManager();
    files.createDirectory(file(kind).parent_path(), true);
    files.write(Data(allowed ? "authorized" : "denied"), file(kind));
}

void MediaAccess::request(MediaAccessKind kind, std::function<void(MediaAccessStatus)> completion) {
    const auto current = status(kind);
    if (current != MediaAccessStatus::notDetermined) {
        completion(current);
        return;
    }
    Prompt ask;
    std::optional<bool> answer;
    {
        std::lock_guard lock(mutex);
        ask = prompt;
        answer = preset;
    }
    auto decide = [kind, completion](bool allowed) {
        record(kind, allowed);
        completion(allowed ? MediaAccessStatus::authorized : MediaAccessStatus::denied);
    };
    if (answer) {
        decide(*answer);
    } else if (ask) {
        ask(kind, decide);
    } else {
        decide(false);
    }
}

void MediaAccess::setPrompt(Prompt newPrompt) {
    std::lock_guard lock(mutex);
    prompt = std::move(newPrompt);
}

void MediaAccess::setPresetAnswer(std::optional<bool> allowed) {
    std::lock_guard lock(mutex);
    preset = allowed;
}

void MediaAccess::reset() {
    std::error_code ignored;
    fs::remove_all(file(MediaAccessKind::camera).parent_path(), ignored);
}

}  // namespace platform::media
