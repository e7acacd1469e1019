#include "Net/Detail/CurlErrors.h"

namespace platform::net::detail {
namespace {

std::int64_t codeFor(CURLcode code, bool pathSatisfied) {
    switch (code) {
        case CURLE_ABORTED_BY_CALLBACK:
            return URLError::cancelled;
        case CURLE_OPERATION_TIMEDOUT:
            return URLError::timedOut;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return pathSatisfied ? URLError::cannotFindHost : URLError::notConnectedToInternet;
        case CURLE_COULDNT_CONNECT:
            return pathSatisfied ? URLError::cannotConnectToHost : URLError::notConnectedToInternet;
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3:
            return pathSatisfied ? URLError::networkConnectionLost : URLError::notConnectedToInternet;
        case CURLE_PEER_FAILED_VERIFICATION:
            return URLError::serverCertificateUntrusted;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return URLError::secureConnectionFailed;
        case CURLE_URL_MALFORMAT:
            return URLError::badURL;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return URLError::unsupportedURL;
        case CURLE_TOO_MANY_REDIRECTS:
            return URLError::httpTooManyRedirects;
        case CURLE_WEIRD_SERVER_REPLY:
            return URLError::badServerResponse;
        case CURLE_BAD_CONTENT_ENCODING:
            return URLError::cannotDecodeContentData;
        case CURLE_FILESIZE_EXCEEDED:
            return URLError::dataLengthExceedsMaximum;
        case CURLE_WRITE_ERROR:
            return URLError::cannotWriteToFile;
        case CURLE_READ_ERROR:
            return URLError::noPermissionsToReadFile;
        default:
            return URLError::unknown;
    }
}

}  // namespace

ErrorObject urlError(std::int64_t code, const std::string& url, const std::string& description) {
    ErrorObject::UserInfo info{{std::string(kURLErrorFailingURLStringErrorKey), url}};
    if (!description.empty()) info.emplace(std::string(kLocalizedFailureReasonErrorKey), description);
    return ErrorObject::urlError(code, std::move(info));
}

ErrorObject urlErrorForCurl(CURLcode code, const std::string& url, const std::string& detail,
                            bool pathSatisfied) {
    return urlError(codeFor(code, pathSatisfied), url, detail.empty() ? curl_easy_strerror(code) : detail);
}

}  // namespace platform::net::detail
