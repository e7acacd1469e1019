#include <Core/Coding.h>

#include <Core/URL.h>
#include <Core/UUID.h>

#include <nlohmann/json.hpp>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace platform {

namespace coding_detail {

std::string unqualifiedTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop namespaces and enclosing types, but not inside template arguments.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}

void throwNumberDoesNotFit(const Decoder& decoder, std::string_view typeName) {
    throw decoder.dataCorrupted("Parsed JSON number <" + decoder.value().dump() + "> does not fit in " +
                                std::string(typeName) + ".");
}

}  // namespace coding_detail

Data Coding<Data>::decode(const Decoder& d) {
    return d.decodeData();
}

void Coding<Data>::encode(Encoder& e, const Data& v) {
    e.encodeData(v);
}

URL Coding<URL>::decode(const Decoder& d) {
    std::string text = d.decodeString("URL");
    if (auto url = URL::parse(text)) return *url;
    throw d.dataCorrupted("Invalid URL string.");
}

void Coding<URL>::encode(Encoder& e, const URL& v) {
    e.encodeString(v.absoluteString());
}

UUID Coding<UUID>::decode(const Decoder& d) {
    std::string text = d.decodeString("UUID");
    if (auto uuid = UUID::parse(text)) return *uuid;
    throw d.dataCorrupted("Attempted to decode UUID from invalid UUID string.");
}

void Coding<UUID>::encode(Encoder& e, const UUID& v) {
    e.encodeString(v.uuidString());
}

nlohmann::json Coding<nlohmann::json>::decode(const Decoder& d) {
    return d.value();
}

void Coding<nlohmann::json>::encode(Encoder& e, const nlohmann::json& v) {
    e.value() = v;
}

}  // namespace platform
