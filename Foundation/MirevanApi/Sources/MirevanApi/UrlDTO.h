#pragma once

#include <Core/JSONCoding.h>
#include <Core/URL.h>

namespace mirevan {

// A URL travelling as a bare JSON string; text that arrives partly encoded ends up encoded once.
struct UrlDTO {
    platform::URL url;

    static UrlDTO decode(const platform::Decoder& decoder);
    void encode(platform::Encoder& encoder) const;

    friend bool operator==(const UrlDTO&, const UrlDTO&) = default;
};

}  // namespace mirevan
