#include <Core/Regex.h>

#include <Core/ErrorObject.h>

#include <unicode/uregex.h>
#include <unicode/utext.h>

#include <cctype>
#include <mutex>

namespace platform {

struct Regex::Impl {
    URegularExpression* compiled = nullptr;
    mutable std::mutex mutex;

    ~Impl() {
        if (compiled) uregex_close(compiled);
    }

    // A private copy for one search: a compiled expression holds its matching state.
    URegularExpression* clone() const {
        std::lock_guard lock(mutex);
        UErrorCode status = U_ZERO_ERROR;
        return uregex_clone(compiled, &status);
    }
};

namespace {

std::unique_ptr<UText, decltype(&utext_close)> openUTF8(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    return {utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status), &utext_close};
}

uint32_t flagsOf(const Regex::Options& options) {
    uint32_t flags = 0;
    if (options.caseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
    if (options.dotMatchesLineSeparators) flags |= UREGEX_DOTALL;
    if (options.anchorsMatchLines) flags |= UREGEX_MULTILINE;
    return flags;
}

}  // namespace

Regex::Regex(std::string_view pattern) : Regex(pattern, Options{}) {}

Regex::Regex(std::string_view pattern, Options options) : pattern_(pattern), impl_(std::make_unique<Impl>()) {
    auto text = openUTF8(pattern_);
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    impl_->compiled = uregex_openUText(text.get(), flagsOf(options), &parseError, &status);
    if (U_FAILURE(status)) {
        throw ErrorObject(
            std::string(kCocoaErrorDomain), 2048,
            {{"NSInvalidValue", pattern_},
             {std::string(kLocalizedDescriptionKey), "The value “" + pattern_ + "” is invalid."}});
    }
}

Regex::Regex(const Regex& other) : pattern_(other.pattern_), impl_(std::make_unique<Impl>()) {
    impl_->compiled = other.impl_->clone();
}

Regex& Regex::operator=(const Regex& other) {
    if (this != &other) {
        auto impl = std::make_unique<Impl>();
        impl->compiled = other.impl_->clone();
        pattern_ = other.pattern_;
        impl_ = std::move(impl);
    }
    return *this;
}

Regex::~Regex() = default;

std::vector<RegexMatch> Regex::matches(std::string_view text) const {
    std::vector<RegexMatch> result;
    std::unique_ptr<URegularExpression, decltype(&uregex_close)> regex(impl_->clone(), &uregex_close);
    if (!regex) return result;
    auto input = openUTF8(text);
    UErrorCode status = U_ZERO_ERROR;
    uregex_setUText(regex.get(), input.get(), &status);
    const int32_t groupCount = uregex_groupCount(regex.get(), &status);
    while (U_SUCCESS(status) && uregex_findNext(regex.get(), &status)) {
        RegexMatch match;
        for (int32_t group = 0; group <= groupCount; ++group) {
            int64_t start = uregex_start64(regex.get(), group, &status);
            int64_t end = uregex_end64(regex.get(), group, &status);
            if (U_FAILURE(status) || start < 0) {
                match.groups.emplace_back();
                continue;
            }
            auto offset = static_cast<std::size_t>(start);
            auto length = static_cast<std::size_t>(end - start);
            match.groups.push_back(
                RegexMatch::Group{offset, length, std::string(text.substr(offset, length))});
        }
        result.push_back(std::move(match));
    }
    return result;
}

std::optional<RegexMatch> Regex::firstMatch(std::string_view text) const {
    auto all = matches(text);
    if (all.empty()) return std::nullopt;
    return std::move(all.front());
}

std::string Regex::replacingMatches(std::string_view text, std::string_view replacement) const {
    std::string result;
    std::size_t position = 0;
    for (const auto& match : matches(text)) {
        const auto& whole = match.range();
        result.append(text.substr(position, whole.offset - position));
        for (std::size_t i = 0; i < replacement.size(); ++i) {
            char c = replacement[i];
            if (c == '\\' && i + 1 < replacement.size()) {
                result += replacement[++i];
            } else if (c == '$' && i + 1 < replacement.size() &&
                       std::isdigit(static_cast<unsigned char>(replacement[i + 1]))) {
                std::size_t group = static_cast<std::size_t>(replacement[++i] - '0');
                result += match.group(group).value_or("");
            } else {
                result += c;
            }
        }
        position = whole.offset + whole.length;
    }
    result.append(text.substr(position));
    return result;
}

}  // namespace platform
