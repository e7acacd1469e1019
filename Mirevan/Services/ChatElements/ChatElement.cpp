#include <Core/DateFormatter.h>
#include <Core/JSONDecoder.h>
#include <Core/TimeZone.h>
#include <Mirevan/Services/ChatElements/ChatElement.h>

namespace mirevan::ChatElementsService {

ChatElement ChatElement::decode(const platform::JSONValue& json) {
    static const auto formatter =
        platform::DateFormatter::make("yyyy-MM-dd'T'HH:mm:ss.SSSZ", platform::Locale("en_US_POSIX"),
                                      platform::Calendar::Identifier::iso8601, platform::TimeZone::gmt());
    platform::JSONDecoder decoder;
    decoder.dateDecodingStrategy = platform::DateDecodingStrategy::formatted(formatter);
    return decoder.decodeValue<ChatElement>(json);
}

}  // namespace mirevan::ChatElementsService
