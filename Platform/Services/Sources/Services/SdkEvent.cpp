#include <Services/SdkEvent.h>

#include <sstream>

namespace platform::services {

std::string describe(const SdkValue& value) {
    struct Visitor {
        std::string operator()(const std::string& text) const { return '"' + text + '"'; }
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
        std::string operator()(std::int64_t number) const { return std::to_string(number); }
        std::string operator()(double number) const {
            std::ostringstream out;
            out << number;
            return out.str();
        }
    };
    return std::visit(Visitor{}, value);
}

std::string describe(const SdkEvent& event) {
    std::string text = event.name;
    if (event.properties.empty()) return text;
    text += " {";
    bool first = true;
    for (const auto& [key, value] : event.properties) {
        if (!first) text += ", ";
        first = false;
        text += key + ": " + describe(value);
    }
    return text + "}";
}

}  // namespace platform::services
