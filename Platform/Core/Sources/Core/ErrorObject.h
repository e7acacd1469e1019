#pragma once

#include <Runtime/Error.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kURLErrorDomain = "NSURLErrorDomain";
inline constexpr std::string_view kPOSIXErrorDomain = "NSPOSIXErrorDomain";
inline constexpr std::string_view kCocoaErrorDomain = "NSCocoaErrorDomain";

// User-info keys the platform layers fill in.
inline constexpr std::string_view kLocalizedDescriptionKey = "NSLocalizedDescription";
inline constexpr std::string_view kLocalizedFailureReasonErrorKey = "NSLocalizedFailureReason";
inline constexpr std::string_view kURLErrorFailingURLStringErrorKey = "NSErrorFailingURLStringKey";
inline constexpr std::string_view kFilePathErrorKey = "NSFilePath";

// Codes of the URL-loading domain.
struct URLError {
    static constexpr std::int64_t unknown = -1;
    static constexpr std::int64_t cancelled = -999;
    static constexpr std::int64_t badURL = -1000;
    static constexpr std::int64_t timedOut = -1001;
    static constexpr std::int64_t unsupportedURL = -1002;
    static constexpr std::int64_t cannotFindHost = -1003;
    static constexpr std::int64_t cannotConnectToHost = -1004;
    static constexpr std::int64_t networkConnectionLost = -1005;
    static constexpr std::int64_t dnsLookupFailed = -1006;
    static constexpr std::int64_t httpTooManyRedirects = -1007;
    static constexpr std::int64_t resourceUnavailable = -1008;
    static constexpr std::int64_t notConnectedToInternet = -1009;
    static constexpr std::int64_t badServerResponse = -1011;
    static constexpr std::int64_t userCancelledAuthentication = -1012;
    static constexpr std::int64_t userAuthenticationRequired = -1013;
    static constexpr std::int64_t zeroByteResource = -1014;
    static constexpr std::int64_t cannotDecodeRawData = -1015;
    static constexpr std::int64_t cannotDecodeContentData = -1016;
    static constexpr std::int64_t cannotParseResponse = -1017;
    static constexpr std::int64_t dataNotAllowed = -1020;
    static constexpr std::int64_t fileDoesNotExist = -1100;
    static constexpr std::int64_t fileIsDirectory = -1101;
    static constexpr std::int64_t noPermissionsToReadFile = -1102;
    static constexpr std::int64_t dataLengthExceedsMaximum = -1103;
    static constexpr std::int64_t secureConnectionFailed = -1200;
    static constexpr std::int64_t serverCertificateUntrusted = -1202;
    static constexpr std::int64_t cannotCreateFile = -3000;
    static constexpr std::int64_t cannotOpenFile = -3001;
    static constexpr std::int64_t cannotCloseFile = -3002;
    static constexpr std::int64_t cannotWriteToFile = -3003;
    static constexpr std::int64_t cannotRemoveFile = -3004;
    static constexpr std::int64_t cannotMoveFile = -3005;
};

// Codes of the platform's file-system errors (the Cocoa domain).
struct CocoaError {
    static constexpr std::int64_t fileNoSuchFile = 4;
    static constexpr std::int64_t fileReadUnknown = 256;
    static constexpr std::int64_t fileReadNoPermission = 257;
    static constexpr std::int64_t fileReadNoSuchFile = 260;
    static constexpr std::int64_t fileReadCorruptFile = 259;
    static constexpr std::int64_t fileWriteUnknown = 512;
    static constexpr std::int64_t fileWriteNoPermission = 513;
    static constexpr std::int64_t fileWriteFileExists = 516;
    static constexpr std::int64_t fileWriteOutOfSpace = 640;
    static constexpr std::int64_t propertyListReadCorrupt = 3840;
    static constexpr std::int64_t coderReadCorrupt = 4864;
    static constexpr std::int64_t coderValueNotFound = 4865;
};

// POSIX codes in the platform's numbering (which differs from Linux errno values; use
// ErrorObject::fromErrno to convert).
struct POSIXErrorCode {
    static constexpr std::int64_t operationNotPermitted = 1;
    static constexpr std::int64_t noSuchFileOrDirectory = 2;
    static constexpr std::int64_t permissionDenied = 13;
    static constexpr std::int64_t fileExists = 17;
    static constexpr std::int64_t notADirectory = 20;
    static constexpr std::int64_t isADirectory = 21;
    static constexpr std::int64_t invalidArgument = 22;
    static constexpr std::int64_t noSpaceLeft = 28;
    static constexpr std::int64_t brokenPipe = 32;
    static constexpr std::int64_t addressInUse = 48;
    static constexpr std::int64_t networkDown = 50;
    static constexpr std::int64_t networkUnreachable = 51;
    static constexpr std::int64_t connectionAborted = 53;
    static constexpr std::int64_t connectionReset = 54;
    static constexpr std::int64_t socketNotConnected = 57;
    static constexpr std::int64_t timedOut = 60;
    static constexpr std::int64_t connectionRefused = 61;
    static constexpr std::int64_t hostUnreachable = 65;
    static constexpr std::int64_t directoryNotEmpty = 66;
    static constexpr std::int64_t canceled = 89;
};

// An error described by a domain, an integer code and user information, as the platform's
// frameworks report them.
class ErrorObject : public Error {
public:
    using UserInfo = std::map<std::string, std::string, std::less<>>;

    ErrorObject(std::string domain, std::int64_t code, UserInfo userInfo = {});

    static ErrorObject urlError(std::int64_t code, UserInfo userInfo = {});
    static ErrorObject posixError(std::int64_t code, UserInfo userInfo = {});
    // A POSIX-domain error for a Linux errno value, its code in the platform's numbering.
    static ErrorObject fromErrno(int errnoValue, UserInfo userInfo = {});
    static std::int64_t posixCodeForErrno(int errnoValue);
    // Any error seen as an error object, the way the platform bridges its errors: error objects
    // as they are; decoding errors as Cocoa coder errors (4864 corrupt, 4865 missing value);
    // every other error in a domain named after its type, code 1, its text as the description.
    static ErrorObject bridging(const std::exception& error);

    const std::string& domain() const { return domain_; }
    std::int64_t code() const { return code_; }
    const UserInfo& userInfo() const { return userInfo_; }
    std::optional<std::string> userInfoValue(std::string_view key) const;

    // The user-info description when there is one, else the domain's text for the code, else
    // "The operation couldn’t be completed. (<domain> error <code>.)".
    std::string localizedDescription() const;
    std::optional<std::string> localizedFailureReason() const;

    bool is(std::string_view domain, std::int64_t code) const { return domain_ == domain && code_ == code; }

private:
    std::string domain_;
    std::int64_t code_;
    UserInfo userInfo_;
};

}  // namespace platform
