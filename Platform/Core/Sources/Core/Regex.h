#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct RegexMatch {
    struct Group {
        std::size_t offset = 0;  // in bytes of the UTF-8 text
        std::size_t length = 0;
        std::string text;
    };
    // Group 0 is the whole match; groups that took no part are absent.
    std::vector<std::optional<Group>> groups;

    const Group& range() const { return *groups.front(); }
    std::optional<std::string> group(std::size_t index) const {
        if (index >= groups.size() || !groups[index]) return std::nullopt;
        return groups[index]->text;
    }
};

// A regular expression in ICU syntax (lazy quantifiers, look-around, named groups) over UTF-8
// text. Safe to share between threads.
class Regex {
public:
    struct Options {
        bool caseInsensitive = false;
        bool dotMatchesLineSeparators = false;
        bool anchorsMatchLines = false;
    };

    // Throws ErrorObject (Cocoa domain, code 2048) when the pattern does not compile.
    explicit Regex(std::string_view pattern);
    Regex(std::string_view pattern, Options options);
    Regex(const Regex& other);
    Regex& operator=(const Regex& other);
    ~Regex();

    const std::string& pattern() const { return pattern_; }

    // Every non-overlapping match, from the start.
    std::vector<RegexMatch> matches(std::string_view text) const;
    std::optional<RegexMatch> firstMatch(std::string_view text) const;
    std::size_t numberOfMatches(std::string_view text) const { return matches(text).size(); }
    // Replaces every match; the template may name groups as $1.
    std::string replacingMatches(std::string_view text, std::string_view replacement) const;

private:
    struct Impl;
    std::string pattern_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
