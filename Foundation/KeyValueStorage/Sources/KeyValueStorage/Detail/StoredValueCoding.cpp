#include "KeyValueStorage/Detail/StoredValueCoding.h"

#include <Core/CodingError.h>
#include <Logger/Logger.h>
#include <stdexcept>

namespace mirevan::detail {

void logError(const std::string& message) {
    LogError(message);
}

void entryTypeMismatch(std::string_view key) {
    throw std::logic_error("PersonalDefaultsStorage: the entry " + std::string(key) +
                           " was asked for with another type");
}

std::string describe(const std::exception& error) {
    if (auto decoding = dynamic_cast<const platform::DecodingError*>(&error)) return decoding->description();
    return error.what();
}

}  // namespace mirevan::detail
