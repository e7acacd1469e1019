#include <Mirevan/Model/DTO/UnityBridge.h>

namespace mirevan::Unity {

Bridge::CommandStatus Bridge::CommandStatus::decode(const platform::Decoder& decoder) {
    const auto container = decoder.container();
    const auto status = container.decode<std::string>("status");
    if (status == "OK") return {Success{}};
    if (status == "ERROR") return {Failure{container.decodeIfPresent<std::string>("message")}};
    throw container.nestedDecoder("status").dataCorrupted("Unknown command status " + status);
}

void Bridge::CommandStatus::encode(platform::Encoder& encoder) const {
    auto container = encoder.container();
    if (std::holds_alternative<Success>(value)) {
        container.encode("status", std::string("OK"));
    } else {
        container.encode("status", std::string("ERROR"));
        container.encodeIfPresent("message", std::get<Failure>(value).message);
    }
}

}  // namespace mirevan::Unity
