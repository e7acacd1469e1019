#include <MirevanApi/UrlDTO.h>

#include <Core/PercentEncoding.h>

namespace mirevan {

UrlDTO UrlDTO::decode(const platform::Decoder& decoder) {
    const auto text = decoder.decodeString();
    auto decoded = platform::removingPercentEncoding(text);
    std::optional<platform::URL> url;
    if (decoded)
        url = platform::URL::parse(
            platform::addingPercentEncoding(*decoded, platform::URLCharacterSet::fragment));
    if (!url) throw decoder.dataCorrupted("Unable to parse url from string: " + text);
    return {*url};
}

void UrlDTO::encode(platform::Encoder& encoder) const {
    encoder.encodeString(url.absoluteString());
}

}  // namespace mirevan
