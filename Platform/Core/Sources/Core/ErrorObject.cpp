#include <Core/ErrorObject.h>

#include <Core/CodingError.h>

#include <cxxabi.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace platform {

namespace {

std::optional<std::string> urlErrorText(std::int64_t code) {
    static const std::unordered_map<std::int64_t, std::string> kTexts = {
        {URLError::unknown, "An unknown error occurred."},
        {URLError::cancelled, "cancelled"},
        {URLError::badURL, "unsupported URL"},
        {URLError::timedOut, "The request timed out."},
        {URLError::unsupportedURL, "unsupported URL"},
        {URLError::cannotFindHost, "A server with the specified hostname could not be found."},
        {URLError::cannotConnectToHost, "Could not connect to the server."},
        {URLError::networkConnectionLost, "The network connection was lost."},
        {URLError::dnsLookupFailed, "A server with the specified hostname could not be found."},
        {URLError::httpTooManyRedirects, "too many HTTP redirects"},
        {URLError::resourceUnavailable, "The requested resource is unavailable."},
        {URLError::notConnectedToInternet, "The Internet connection appears to be offline."},
        {URLError::badServerResponse, "The server returned a bad response."},
        {URLError::cannotDecodeContentData, "cannot decode content data"},
        {URLError::cannotParseResponse, "cannot parse response"},
        {URLError::dataNotAllowed, "The data connection is not allowed."},
        {URLError::fileDoesNotExist, "The requested file does not exist."},
        {URLError::secureConnectionFailed, "A TLS error caused the secure connection to fail."},
        {URLError::serverCertificateUntrusted, "The certificate for this server is invalid."},
        {URLError::cannotCreateFile, "cannot create file"},
        {URLError::cannotOpenFile, "cannot open file"},
        {URLError::cannotWriteToFile, "cannot write to file"},
    };
    auto it = kTexts.find(code);
    if (it == kTexts.end()) return std::nullopt;
    return it->second;
}

// Linux errno values to the platform's POSIX numbering, for the codes that differ.
const std::unordered_map<int, std::int64_t>& errnoMap() {
    static const std::unordered_map<int, std::int64_t> kMap = {
        {ECANCELED, POSIXErrorCode::canceled},
        {ENETDOWN, POSIXErrorCode::networkDown},
        {ENETUNREACH, POSIXErrorCode::networkUnreachable},
        {ECONNABORTED, POSIXErrorCode::connectionAborted},
        {ECONNRESET, POSIXErrorCode::connectionReset},
        {ENOTCONN, POSIXErrorCode::socketNotConnected},
        {ETIMEDOUT, POSIXErrorCode::timedOut},
        {ECONNREFUSED, POSIXErrorCode::connectionRefused},
        {EHOSTUNREACH, POSIXErrorCode::hostUnreachable},
        {EADDRINUSE, POSIXErrorCode::addressInUse},
        {ENOTEMPTY, POSIXErrorCode::directoryNotEmpty},
        {EMSGSIZE, 40},
    };
    return kMap;
}

std::string describe(const std::string& domain, std::int64_t code, const ErrorObject::UserInfo& userInfo) {
    if (auto it = userInfo.find(kLocalizedDescriptionKey); it != userInfo.end()) return it->second;
    if (domain == kURLErrorDomain) {
        if (auto text = urlErrorText(code)) return *text;
    }
    if (domain == kPOSIXErrorDomain) {
        for (const auto& [linuxCode, platformCode] : errnoMap()) {
            if (platformCode == code)
                return std::string("The operation couldn’t be completed. ") + std::strerror(linuxCode);
        }
        if (code > 0 && code < 35)
            return std::string("The operation couldn’t be completed. ") + std::strerror(int(code));
    }
    return "The operation couldn’t be completed. (" + domain + " error " + std::to_string(code) + ".)";
}

}  // namespace

ErrorObject::ErrorObject(std::string domain, std::int64_t code, UserInfo userInfo)
    : Error(describe(domain, code, userInfo)),
      domain_(std::move(domain)),
      code_(code),
      userInfo_(std::move(userInfo)) {}

ErrorObject ErrorObject::urlError(std::int64_t code, UserInfo userInfo) {
    return ErrorObject(std::string(kURLErrorDomain), code, std::move(userInfo));
}

ErrorObject ErrorObject::posixError(std::int64_t code, UserInfo userInfo) {
    return ErrorObject(std::string(kPOSIXErrorDomain), code, std::move(userInfo));
}

std::int64_t ErrorObject::posixCodeForErrno(int errnoValue) {
    const auto& map = errnoMap();
    if (auto it = map.find(errnoValue); it != map.end()) return it->second;
    return errnoValue;  // 1...34 are numbered alike
}

ErrorObject ErrorObject::fromErrno(int errnoValue, UserInfo userInfo) {
    return posixError(posixCodeForErrno(errnoValue), std::move(userInfo));
}

ErrorObject ErrorObject::bridging(const std::exception& error) {
    if (auto object = dynamic_cast<const ErrorObject*>(&error)) return *object;
    UserInfo info{{std::string(kLocalizedDescriptionKey), error.what()}};
    if (auto decoding = dynamic_cast<const DecodingError*>(&error)) {
        const bool missing = decoding->kind() == DecodingError::Kind::keyNotFound ||
                             decoding->kind() == DecodingError::Kind::valueNotFound;
        info["NSDebugDescription"] = decoding->debugDescription();
        return ErrorObject(std::string(kCocoaErrorDomain),
                           missing ? CocoaError::coderValueNotFound : CocoaError::coderReadCorrupt,
                           std::move(info));
    }
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status), std::free);
    return ErrorObject(status == 0 && name ? name.get() : typeid(error).name(), 1, std::move(info));
}

std::optional<std::string> ErrorObject::userInfoValue(std::string_view key) const {
    if (auto it = userInfo_.find(key); it != userInfo_.end()) return it->second;
    return std::nullopt;
}

std::string ErrorObject::localizedDescription() const {
    return message();
}

std::optional<std::string> ErrorObject::localizedFailureReason() const {
    return userInfoValue(kLocalizedFailureReasonErrorKey);
}

}  // namespace platform
