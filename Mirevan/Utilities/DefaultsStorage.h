#pragma once

#include <Core/UserDefaults.h>

#include <memory>
#include <string>
#include <string_view>

namespace mirevan::Mirevan {

// The application's own user-defaults suites.
struct DefaultsStorage {
    static constexpr std::string_view kSuiteName = "qzDefaultsStorage";

    // The suite "qzDefaultsStorage", or the suite named `suiteName`.
    static std::shared_ptr<platform::UserDefaults> make(std::string_view suiteName = kSuiteName);
    static const std::shared_ptr<platform::UserDefaults>& shared();

    // The texts typed values in a suite log when they cannot be written or read.
    static std::string encodeFailureMessage(std::string_view key, std::string_view errorDescription);
    static std::string decodeFailureMessage(std::string_view key, std::string_view errorDescription);
};

}  // namespace mirevan::Mirevan
