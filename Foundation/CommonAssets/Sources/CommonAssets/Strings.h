#pragma once

#include <Core/Bundle.h>

#include <string>
#include <string_view>

namespace mirevan {

// The assets package's texts for code that names them at run time.
struct Strings {
    static const platform::Bundle& bundle();

    // The text of the argument-free accessor `accessorName` ("somethingWentWrong") of
    // `L10n::current()`; an unknown name is logged and answers itself.
    static std::string localized(std::string_view accessorName);

    static std::string somethingWentWrong();
    // The generic no-connection text of many screens.
    static std::string onboardingUserInterestScreenConnectionError();
};

}  // namespace mirevan
