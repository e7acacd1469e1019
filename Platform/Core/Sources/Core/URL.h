#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An absolute or relative URL reference (RFC 3986), kept as its percent-encoded text.
// Strings with characters a URL cannot hold (spaces, non-ASCII, bad % escapes) do not parse.
class URL {
public:
    static std::optional<URL> parse(std::string_view string);
    // A file URL for a local path; a relative path is taken from the current directory.
    static URL fileURL(const std::filesystem::path& path, bool isDirectory = false);

    const std::string& absoluteString() const { return string_; }

    // Empty when the reference has no scheme.
    const std::string& scheme() const { return scheme_; }
    // Decoded; IPv6 hosts without brackets.
    std::optional<std::string> host() const;
    std::optional<int> port() const { return port_; }
    std::optional<std::string> user() const;
    std::optional<std::string> password() const;
    // Decoded, without a trailing slash (but "/" stays "/").
    std::string path() const;
    const std::string& percentEncodedPath() const { return path_; }
    // As written (percent-encoded).
    const std::optional<std::string>& query() const { return query_; }
    const std::optional<std::string>& fragment() const { return fragment_; }

    bool isFileURL() const { return scheme_ == "file"; }
    bool hasDirectoryPath() const { return !path_.empty() && path_.back() == '/'; }
    // The local path of a file URL.
    std::filesystem::path filePath() const { return path(); }

    std::vector<std::string> pathComponents() const;
    std::string lastPathComponent() const;
    std::string pathExtension() const;

    // Adds one path segment (encoded as needed; '/' inside it separates segments).
    URL appendingPathComponent(std::string_view component, bool isDirectory = false) const;
    URL appendingPathExtension(std::string_view extension) const;
    URL deletingLastPathComponent() const;
    URL deletingPathExtension() const;

    friend bool operator==(const URL& a, const URL& b) { return a.string_ == b.string_; }
    friend bool operator<(const URL& a, const URL& b) { return a.string_ < b.string_; }

private:
    friend class URLComponents;
    URL() = default;
    void rebuildString();
    URL withPercentEncodedPath(std::string path) const;

    std::string string_;
    std::string scheme_;
    bool hasAuthority_ = false;
    std::optional<std::string> user_;      // percent-encoded
    std::optional<std::string> password_;  // percent-encoded
    std::string host_;                     // percent-encoded, brackets kept
    std::optional<int> port_;
    std::string path_;  // percent-encoded
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

}  // namespace platform

template <>
struct std::hash<platform::URL> {
    std::size_t operator()(const platform::URL& url) const noexcept {
        return std::hash<std::string>{}(url.absoluteString());
    }
};
