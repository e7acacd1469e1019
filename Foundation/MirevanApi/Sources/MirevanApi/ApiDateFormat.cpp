#include <MirevanApi/ApiDateFormat.h>

namespace mirevan {

std::shared_ptr<const platform::DateFormatter> apiDateFormatter() {
    static const auto formatter =
        platform::DateFormatter::make("yyyy-MM-dd'T'HH:mm:ss.SSSZ", platform::Locale("en_US_POSIX"),
                                      platform::Calendar::Identifier::iso8601);
    return formatter;
}

platform::JSONDecoder makeApiJsonDecoder() {
    platform::JSONDecoder decoder;
    decoder.dateDecodingStrategy = platform::DateDecodingStrategy::formatted(apiDateFormatter());
    return decoder;
}

platform::JSONEncoder makeApiJsonEncoder() {
    platform::JSONEncoder encoder;
    encoder.dateEncodingStrategy = platform::DateEncodingStrategy::formatted(apiDateFormatter());
    return encoder;
}

std::shared_ptr<const DataEncoder> makeApiDataEncoder() {
    return std::make_shared<DataEncoder>(makeApiJsonEncoder());
}

}  // namespace mirevan
