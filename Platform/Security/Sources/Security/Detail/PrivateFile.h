#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::security::detail {

struct ReadResult {
    std::optional<std::vector<std::uint8_t>> bytes;  // nothing when the file could not be read
    int error = 0;                                   // errno of the failure; ENOENT when missing
    // Of the file that was read.
    bool ownedByUser = true;  // by the process's effective user
    unsigned mode = 0;        // permission bits
};

ReadResult readFile(const std::filesystem::path& path);

// Sets the file's permission bits to 0600; errno of the failure, or 0.
int makePrivate(const std::filesystem::path& path);

// Writes the whole file with mode 0600 through a temporary file in the same folder and a rename, so
// a reader sees the old or the new contents, never a part. Throws KeychainError.
void writeFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// Creates the file with mode 0600 and the given contents only if it does not exist yet. False when
// another writer created it first. Throws KeychainError on other failures.
bool createFileExclusively(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// Creates the folder (mode 0700) and its parents when missing. Throws KeychainError.
void ensureDirectory(const std::filesystem::path& path);

// Renames the file to "<name>.corrupt", replacing an earlier one; the path of the kept copy, or
// nothing when the rename failed.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path);

std::string describeError(int error);

}  // namespace platform::security::detail
