#include <Mirevan/Networking/NetworkLoader/ServerDateFormatter.h>

#include <Core/TimeZone.h>

namespace mirevan {

const std::shared_ptr<const platform::DateFormatter>& serverDateFormatter() {
    static const auto formatter =
        platform::DateFormatter::make("yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", platform::Locale("en_US_POSIX"),
                                      platform::Calendar::Identifier::iso8601, platform::TimeZone::gmt());
    return formatter;
}

}  // namespace mirevan
