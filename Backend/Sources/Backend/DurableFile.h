#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace mirevan::backend {

// Replaces the file at `path` with `text` so that a process killed at any moment, or a machine that
// loses power, leaves either the old contents or the new, never a part: written beside it, flushed
// to the disk, renamed over it, and the folder flushed too. `secret` files are readable by the owner
// only. Throws std::runtime_error naming the file when any step fails.
void writeDurably(const std::filesystem::path& path, const std::string& text, bool secret = false);

// The contents of `path`; none when it does not exist. Throws std::runtime_error when it exists and
// cannot be read.
std::optional<std::string> readWhole(const std::filesystem::path& path);

}  // namespace mirevan::backend
