#include <Core/JSONText.h>

#include <Core/JSONDecoder.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace platform {

namespace {

struct TooDeep {};

std::string scalarText(const JSONValue& value) {
    return value.dump(-1, ' ', false, JSONValue::error_handler_t::replace);
}

}  // namespace

JSONValue parseJSON(std::string_view text) {
    // The parser itself keeps its own stack; the callback sees the depth of every container it opens
    // and stops the parse before the tree grows past the limit.
    const JSONValue::parser_callback_t limitDepth = [](int depth, JSONValue::parse_event_t event,
                                                       JSONValue&) {
        if ((event == JSONValue::parse_event_t::object_start ||
             event == JSONValue::parse_event_t::array_start) &&
            depth >= kMaximumJSONDepth)
            throw TooDeep{};
        return true;
    };
    // The JSON library reads a NUL byte as the end of the input and would accept whatever follows it;
    // no valid JSON text holds one (a NUL inside a string is written escaped).
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        throw DecodingError::dataCorrupted(
            {{},
             "The given data was not valid JSON.",
             std::make_exception_ptr(Error("NUL byte at offset " + std::to_string(nul) + "."))});
    try {
        return JSONValue::parse(text.begin(), text.end(), limitDepth);
    } catch (const TooDeep&) {
        throw DecodingError::dataCorrupted(
            {{},
             "The given data was not valid JSON.",
             std::make_exception_ptr(
                 Error("JSON nested deeper than " + std::to_string(kMaximumJSONDepth) + " levels."))});
    } catch (const JSONValue::exception& error) {
        throw DecodingError::dataCorrupted(
            {{}, "The given data was not valid JSON.", std::make_exception_ptr(Error(error.what()))});
    }
}

std::string serializeJSON(const JSONValue& value, const JSONMaskPredicate& masked) {
    // One frame per open container: where its iteration stands and whether a member was written.
    struct Frame {
        const JSONValue* container;
        JSONValue::const_iterator next;
        bool first = true;
    };
    std::string out;
    std::vector<Frame> stack;
    const JSONValue* pending = &value;
    while (true) {
        if (pending) {
            const JSONValue& current = *pending;
            pending = nullptr;
            if (current.is_object() || current.is_array()) {
                out += current.is_object() ? '{' : '[';
                stack.push_back({&current, current.cbegin()});
            } else {
                out += scalarText(current);
            }
        }
        if (stack.empty()) break;
        Frame& top = stack.back();
        if (top.next == top.container->cend()) {
            out += top.container->is_object() ? '}' : ']';
            stack.pop_back();
            continue;
        }
        if (!top.first) out += ',';
        top.first = false;
        const auto member = top.next++;
        if (top.container->is_object()) {
            out += scalarText(JSONValue(member.key()));
            out += ':';
            if (masked && masked(member.key(), member.value())) {
                out += "\"***\"";
                continue;
            }
        }
        pending = &member.value();
    }
    return out;
}

}  // namespace platform
