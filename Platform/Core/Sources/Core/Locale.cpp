#include <Core/Locale.h>

#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

std::mutex& localeMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<Locale>& overrideLocale() {
    static std::optional<Locale> locale;
    return locale;
}

}  // namespace

Locale Locale::current() {
    {
        std::lock_guard lock(localeMutex());
        if (overrideLocale()) return *overrideLocale();
    }
    for (const char* name : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string text(value);
        text = text.substr(0, text.find_first_of(".@"));
        if (text == "C" || text == "POSIX") return Locale("en_US_POSIX");
        return Locale(text);
    }
    return Locale("en_US");
}

void Locale::setCurrent(std::optional<Locale> locale) {
    std::lock_guard lock(localeMutex());
    overrideLocale() = std::move(locale);
}

std::string Locale::languageCode() const {
    return identifier_.substr(0, identifier_.find_first_of("_-@"));
}

std::optional<std::string> Locale::regionCode() const {
    std::string_view rest(identifier_);
    auto sep = rest.find_first_of("_-");
    if (sep == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(sep + 1);
    rest = rest.substr(0, rest.find_first_of("_-@"));
    // A four-letter part is a script ("zh_Hant_TW"); the region follows it.
    if (rest.size() == 4) {
        std::string_view after = std::string_view(identifier_).substr(sep + 1 + 4);
        if (after.empty() || (after[0] != '_' && after[0] != '-')) return std::nullopt;
        rest = after.substr(1, after.substr(1).find_first_of("_-@"));
    }
    if (rest.size() == 2 || rest.size() == 3) return std::string(rest);
    return std::nullopt;
}

}  // namespace platform
