#include <RemoteAssets/UnzipProcessor.h>

#include <Core/FileManager.h>
#include <Core/UUID.h>
#include <Runtime/DispatchQueue.h>

#include <minizip/unzip.h>

#include <fstream>
#include <memory>
#include <vector>

namespace mirevan {

namespace fs = std::filesystem;

namespace {

struct ArchiveCloser {
    void operator()(void* archive) const { unzClose(archive); }
};
using Archive = std::unique_ptr<void, ArchiveCloser>;

struct Entry {
    std::string name;
    bool isFolder = false;
};

// A name whose every step stays below the destination: relative, without "." or ".." steps and
// without backslashes (which another system would read as separators).
bool isContained(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const auto end = std::min(name.find('/', start), name.size());
        const std::string_view step(name.data() + start, end - start);
        if (step == ".." || step == "." || (step.empty() && end != name.size())) return false;
        start = end + 1;
    }
    return true;
}

std::vector<Entry> readEntries(void* archive) {
    std::vector<Entry> entries;
    for (int status = unzGoToFirstFile(archive); status != UNZ_END_OF_LIST_OF_FILE;
         status = unzGoToNextFile(archive)) {
        if (status != UNZ_OK) throw UnzipError("The archive is damaged");
        unz_file_info64 info;
        char name[4096];
        if (unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            throw UnzipError("The archive is damaged");
        Entry entry{name, false};
        constexpr unsigned long kUnixHost = 3, kTypeMask = 0170000, kLink = 0120000;
        if ((info.version >> 8) == kUnixHost && ((info.external_fa >> 16) & kTypeMask) == kLink)
            throw UnzipError("The archive holds a link: " + entry.name);
        if (!entry.name.empty() && entry.name.back() == '/') {
            entry.isFolder = true;
            entry.name.pop_back();
        }
        if (!isContained(entry.name))
            throw UnzipError("An entry leaves the destination: " + std::string(name));
        entries.push_back(std::move(entry));
    }
    return entries;
}

void extractCurrent(void* archive, const fs::path& target) {
    if (unzOpenCurrentFile(archive) != UNZ_OK) throw UnzipError("An entry cannot be read");
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    char buffer[65536];
    int read = 0;
    while ((read = unzReadCurrentFile(archive, buffer, sizeof buffer)) > 0) out.write(buffer, read);
    const bool intact = unzCloseCurrentFile(archive) == UNZ_OK && read == 0;
    if (!intact || !out) throw UnzipError("An entry cannot be unpacked: " + target.filename().string());
}

}  // namespace

void UnzipProcessor::unpack(const fs::path& archivePath, const fs::path& destination) {
    auto& files = platform::FileManager::defaultManager();
    Archive archive(unzOpen64(archivePath.c_str()));
    if (!archive) throw UnzipError("Not a zip archive: " + archivePath.filename().string());
    const auto entries = readEntries(archive.get());

    std::string stagingName = destination.filename().string();
    stagingName.insert(0, 1, '.');
    stagingName.append(".").append(platform::UUID().uuidString()).append(".unpacking");
    const fs::path staging = destination.parent_path() / stagingName;
    try {
        files.createDirectory(staging, true);
        int status = unzGoToFirstFile(archive.get());
        for (const auto& entry : entries) {
            if (status != UNZ_OK) throw UnzipError("The archive is damaged");
            const fs::path target = staging / entry.name;
            if (entry.isFolder) {
                files.createDirectory(target, true);
            } else {
                files.createDirectory(target.parent_path(), true);
                extractCurrent(archive.get(), target);
            }
            status = unzGoToNextFile(archive.get());
        }
        if (files.fileExists(destination)) files.removeItem(destination);
        files.moveItem(staging, destination);
    } catch (const UnzipError&) {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        throw;
    } catch (const std::exception& error) {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        throw UnzipError(error.what());
    }
}

platform::Task<platform::URL> UnzipProcessor::process(platform::URL file) const {
    co_await platform::switchTo(platform::DispatchQueue::global());
    const fs::path archive = file.filePath();
    std::string name = archive.filename().string();
    if (const auto extension = archive.extension().string(); !extension.empty()) {
        for (auto at = name.find(extension); at != std::string::npos; at = name.find(extension))
            name.erase(at, extension.size());
    }
    const fs::path destination =
        platform::FileManager::defaultManager().path(platform::SearchPathDirectory::documents) / name;
    unpack(archive, destination);
    co_return platform::URL::fileURL(destination, true);
}

}  // namespace mirevan
