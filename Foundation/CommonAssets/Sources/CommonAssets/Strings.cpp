#include <CommonAssets/Strings.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <CommonAssets/L10n.h>
#include <CommonAssets/L10nKeys.h>

#include <Logger/Logger.h>

#include <unordered_map>

namespace mirevan {

namespace {

// The index of each argument-free accessor by its name, made once.
const std::unordered_map<std::string_view, std::size_t>& accessorsByName() {
    static const auto byName = [] {
        std::unordered_map<std::string_view, std::size_t> names;
        const auto keys = l10nKeys();
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i].arguments == 0) names.emplace(keys[i].accessor, i);
        return names;
    }();
    return byName;
}

}  // namespace

const platform::Bundle& Strings::bundle() {
    return commonAssets();
}

std::string Strings::localized(std::string_view accessorName) {
    const auto& names = accessorsByName();
    const auto found = names.find(accessorName);
    if (found == names.end()) {
        LogError("No text is named " + std::string(accessorName));
        return std::string(accessorName);
    }
    return L10n::current().text(found->second, {});
}

std::string Strings::somethingWentWrong() {
    return localized("somethingWentWrong");
}

std::string Strings::onboardingUserInterestScreenConnectionError() {
    return localized("onboardingUserInterestScreenConnectionError");
}

}  // namespace mirevan
