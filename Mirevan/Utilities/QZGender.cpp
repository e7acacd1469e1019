#include <Mirevan/Utilities/QZGender.h>

namespace mirevan {

std::string_view identifier(QZGender gender) {
    switch (gender) {
        case QZGender::male:
            return "male";
        case QZGender::female:
            return "female";
        case QZGender::nonbinary:
            return "non-binary";
    }
    return "unknown";
}

std::string localizedTitle(QZGender gender,
                           const std::function<std::string(std::string_view key)>& localized) {
    switch (gender) {
        case QZGender::male:
            return localized("onboardingAvatarAndGenderScreenGenderValueMale");
        case QZGender::female:
            return localized("onboardingAvatarAndGenderScreenGenderValueFemale");
        case QZGender::nonbinary:
            return localized("onboardingAvatarAndGenderScreenGenderValueNonbinary");
    }
    return "Unknown";
}

}  // namespace mirevan
