#include <Mirevan/Utilities/Categories/ProfileTexts.h>

#include <Core/Calendar.h>
#include <Core/Regex.h>

namespace mirevan {

AgeVerdict verifyAgeWithDate(std::optional<platform::Date> birthDate) {
    if (!birthDate || birthDate->timeIntervalSince1970() == 0) return AgeVerdict::tooYoungOrUnknown;
    const auto years =
        platform::Calendar::current()
            .dateComponents({platform::Calendar::Component::year}, *birthDate, platform::Date::now())
            .year.value_or(0);
    if (years >= 13) return AgeVerdict::adult;
    if (years >= 7) return AgeVerdict::child;
    return AgeVerdict::tooYoungOrUnknown;
}

std::string botTagFromName(std::string_view name) {
    if (name.empty()) return {};
    std::string text(name);
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i - 1] == ' ' && text[i] >= 'a' && text[i] <= 'z')
            text[i] = static_cast<char>(text[i] - 'a' + 'A');
    }
    static const platform::Regex notTagCharacter(R"([^\p{L}\p{M}\p{N}_])");
    // Appended rather than `"@" + …`: g++ 12 at -O3 reports a bogus overflow in that insert at the front.
    std::string tag = "@";
    tag += notTagCharacter.replacingMatches(text, "");
    return tag;
}

}  // namespace mirevan
