#include <Mirevan/Model/Entities/EntityDateCoding.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

#include <Core/Decoder.h>
#include <Core/Encoder.h>

namespace mirevan {

platform::DateDecodingStrategy entityDateDecodingStrategy() {
    return platform::DateDecodingStrategy::customized([](const platform::Decoder& decoder) {
        try {
            return mapping::dateFromJSON(decoder.value());
        } catch (const QZMappingError& error) {
            throw decoder.dataCorrupted(error.localizedDescription());
        }
    });
}

platform::DateEncodingStrategy entityDateEncodingStrategy() {
    return platform::DateEncodingStrategy::customized([](platform::Date date, platform::Encoder& encoder) {
        const auto text = mapping::dateToJSON(date);
        if (text.is_string())
            encoder.encodeString(text.get<std::string>());
        else
            encoder.encodeNil();
    });
}

}  // namespace mirevan
