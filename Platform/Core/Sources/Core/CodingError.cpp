#include <Core/CodingError.h>

namespace platform {

std::string describeCodingPath(const CodingPath& path) {
    std::string text;
    for (const auto& key : path) {
        if (key.intValue) {
            text.append("[").append(std::to_string(*key.intValue)).append("]");
        } else {
            if (!text.empty()) text += '.';
            text += key.stringValue;
        }
    }
    return text;
}

namespace {

std::string kindName(DecodingError::Kind kind) {
    switch (kind) {
        case DecodingError::Kind::typeMismatch:
            return "typeMismatch";
        case DecodingError::Kind::valueNotFound:
            return "valueNotFound";
        case DecodingError::Kind::keyNotFound:
            return "keyNotFound";
        case DecodingError::Kind::dataCorrupted:
            return "dataCorrupted";
    }
    return {};
}

std::string localized(DecodingError::Kind kind) {
    switch (kind) {
        case DecodingError::Kind::keyNotFound:
        case DecodingError::Kind::valueNotFound:
            return "The data couldn’t be read because it is missing.";
        case DecodingError::Kind::typeMismatch:
        case DecodingError::Kind::dataCorrupted:
            return "The data couldn’t be read because it isn’t in the correct format.";
    }
    return {};
}

// The error's `what()`: kind, path and debug description, so a log line made of it names the key that
// failed (the localized description names nothing).
std::string describeDecodingError(DecodingError::Kind kind, const std::string& typeName, const CodingKey& key,
                                  const CodingErrorContext& context) {
    std::string text = kindName(kind);
    if (!typeName.empty()) text += "(" + typeName + ")";
    if (kind == DecodingError::Kind::keyNotFound) text += "(\"" + key.stringValue + "\")";
    text += " at '" + describeCodingPath(context.codingPath) + "': " + context.debugDescription;
    return text;
}

}  // namespace

DecodingError::DecodingError(Kind kind, std::string typeName, CodingKey key, CodingErrorContext context)
    : Error(describeDecodingError(kind, typeName, key, context)),
      kind_(kind),
      typeName_(std::move(typeName)),
      key_(std::move(key)),
      context_(std::move(context)) {}

DecodingError DecodingError::typeMismatch(std::string type, CodingErrorContext context) {
    return DecodingError(Kind::typeMismatch, std::move(type), {}, std::move(context));
}

DecodingError DecodingError::valueNotFound(std::string type, CodingErrorContext context) {
    return DecodingError(Kind::valueNotFound, std::move(type), {}, std::move(context));
}

DecodingError DecodingError::keyNotFound(CodingKey key, CodingErrorContext context) {
    return DecodingError(Kind::keyNotFound, {}, std::move(key), std::move(context));
}

DecodingError DecodingError::dataCorrupted(CodingErrorContext context) {
    return DecodingError(Kind::dataCorrupted, {}, {}, std::move(context));
}

std::string DecodingError::localizedDescription() const {
    return localized(kind_);
}

std::string DecodingError::description() const {
    return message();
}

// "invalidValue(Double) at 'samples[1]': …", so a log line made of `what()` names the value that failed.
EncodingError::EncodingError(std::string typeName, CodingErrorContext context)
    : Error("invalidValue(" + typeName + ") at '" + describeCodingPath(context.codingPath) +
            "': " + context.debugDescription),
      typeName_(std::move(typeName)),
      context_(std::move(context)) {}

EncodingError EncodingError::invalidValue(std::string type, CodingErrorContext context) {
    return EncodingError(std::move(type), std::move(context));
}

}  // namespace platform
