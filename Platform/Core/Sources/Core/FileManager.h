#pragma once

#include <Core/Data.h>
#include <Core/Date.h>
#include <Core/URL.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class SearchPathDirectory { documents, library, caches, applicationSupport };

enum class FileType { regular, directory, symbolicLink, other };

struct FileAttributes {
    FileType type = FileType::regular;
    std::uint64_t size = 0;
    // Bytes the file takes on the disk (whole blocks), which a sparse or small file may differ from.
    std::uint64_t allocatedSize = 0;
    Date modificationDate;
    // Mounts with noatime or relatime may leave it behind the last read: callers that expire by
    // access stamp it themselves with setDates.
    Date accessDate;
    // Absent where the file system keeps no birth time.
    std::optional<Date> creationDate;
};

// The file system as the app sees it: everything lives under one sandbox root, chosen by the
// environment variable MIREVAN_HOME (default ~/.local/share/mirevan), with the folders
// Documents, Library, Library/Caches, Library/Application Support and tmp.
// Failures throw ErrorObject in the Cocoa domain (with the POSIX code in the user info).
//
// The sandbox holds the user's conversations and credentials, so it is the user's alone whatever
// the process umask: every folder it creates has mode 0700 and every file it writes mode 0600.
class FileManager {
public:
    static FileManager& defaultManager();

    // Read anew on every call, so tests can point MIREVAN_HOME at a temporary folder.
    std::filesystem::path homeDirectory() const;
    // The folder, created when missing.
    std::filesystem::path path(SearchPathDirectory directory) const;
    URL url(SearchPathDirectory directory) const { return URL::fileURL(path(directory), true); }
    std::filesystem::path temporaryDirectory() const;

    bool fileExists(const std::filesystem::path& path) const;
    // True only for a directory (a final symbolic link to one counts).
    bool directoryExists(const std::filesystem::path& path) const;

    // Every folder it creates gets mode 0700.
    void createDirectory(const std::filesystem::path& path, bool withIntermediateDirectories = true) const;
    // Fails when the destination exists.
    void moveItem(const std::filesystem::path& from, const std::filesystem::path& to) const;
    void copyItem(const std::filesystem::path& from, const std::filesystem::path& to) const;
    // Removes a file or a whole folder.
    void removeItem(const std::filesystem::path& path) const;
    // Names of the entries, sorted.
    std::vector<std::string> contentsOfDirectory(const std::filesystem::path& path) const;
    // Of the item itself: a symbolic link is not followed.
    FileAttributes attributesOfItem(const std::filesystem::path& path) const;
    // Sets the access and modification dates; an absent one is left as it is. A link is followed.
    void setDates(const std::filesystem::path& path, std::optional<Date> accessDate,
                  std::optional<Date> modificationDate) const;

    Data contents(const std::filesystem::path& path) const;
    // Absent instead of an error.
    std::optional<Data> contentsIfReadable(const std::filesystem::path& path) const;
    // Atomic: written to a temporary file beside the target and renamed over it, so readers
    // see the old or the new contents, never a part. The file gets mode 0600.
    void write(const Data& data, const std::filesystem::path& path) const;
    // Removes the temporary files that writes of `path` interrupted by the end of the process left
    // beside it. Call before the first write of `path` in this process, never while one may run.
    void removeInterruptedWrites(const std::filesystem::path& path) const;
    // For files that a library opens itself (a database, a log): creates the file empty with mode
    // 0600 when it is missing, and sets an existing one to 0600.
    void preparePrivateFile(const std::filesystem::path& path) const;
};

}  // namespace platform
