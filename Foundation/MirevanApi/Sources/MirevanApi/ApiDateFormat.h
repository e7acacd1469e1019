#pragma once

#include <Networking/DataCoding.h>

#include <Core/DateFormatter.h>

#include <memory>

namespace mirevan {

// The API's one date format, "yyyy-MM-dd'T'HH:mm:ss.SSSZ" in the ISO 8601 calendar and the
// "en_US_POSIX" locale, written in the device's time zone.
std::shared_ptr<const platform::DateFormatter> apiDateFormatter();

platform::JSONDecoder makeApiJsonDecoder();
platform::JSONEncoder makeApiJsonEncoder();
std::shared_ptr<const DataEncoder> makeApiDataEncoder();

template <class T>
std::shared_ptr<const DataDecoder<T>> makeApiDataDecoder() {
    return std::make_shared<JSONDataDecoder<T>>(makeApiJsonDecoder());
}

}  // namespace mirevan
