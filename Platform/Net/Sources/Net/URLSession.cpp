#include "Net/URLSession.h"

#include "Net/Detail/CurlEngine.h"
#include "Net/Detail/CurlErrors.h"
#include "Net/Detail/HeaderFields.h"
#include "Net/Detail/TrustStore.h"
#include "Net/NetworkPathMonitor.h"
#include "Net/URLCache.h"

#include <Runtime/Clock.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <Runtime/InPlaceResumption.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>

namespace platform::net {

using detail::CurlEngine;

namespace {

enum class TaskKind { data, upload, download };

std::atomic<std::uint64_t> nextTaskIdentifier{1};

std::shared_ptr<DispatchQueue> sharedDelegateQueue() {
    static auto queue = std::make_shared<DispatchQueue>("platform.net.URLSession.delegate");
    return queue;
}

CURLcode configureTls(CURL*, void* context, void*) {
    detail::useSharedTrustStore(static_cast<ssl_ctx_st*>(context));
    return CURLE_OK;
}

constexpr int kMaximumRedirects = 16;

std::string originOf(const URL& url) {
    const int port = url.port().value_or(url.scheme() == "http" ? 80 : 443);
    std::string host = url.host().value_or("");
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    return url.scheme() + "://" + host + ":" + std::to_string(port);
}

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

struct Transfer;

struct URLSession::Core {
    URLSessionConfiguration configuration;
    std::shared_ptr<DispatchQueue> delegateQueue;
    CURLSH* share = nullptr;
    // Engine thread only.
    std::set<std::shared_ptr<URLSessionTask::Impl>> unfinished;
    // Easy handles of ended transfers, reset and ready for the next: making one costs more than
    // the request it carries on a kept-alive connection. Engine thread only.
    std::vector<CURL*> idleHandles;

    CURL* takeHandle() {
        if (idleHandles.empty()) return curl_easy_init();
        CURL* easy = idleHandles.back();
        idleHandles.pop_back();
        return easy;
    }
    void giveBack(CURL* easy) {
        if (idleHandles.size() >= kIdleHandles) {
            curl_easy_cleanup(easy);
            return;
        }
        // Forgets every option (and with them the pointers into the ended transfer); the share's
        // connections, TLS sessions and resolved names stay.
        curl_easy_reset(easy);
        idleHandles.push_back(easy);
    }

    ~Core() {
        for (CURL* easy : idleHandles) curl_easy_cleanup(easy);
        if (share) curl_share_cleanup(share);
    }

private:
    static constexpr std::size_t kIdleHandles = 16;
};

struct URLSessionTask::Impl : std::enable_shared_from_this<URLSessionTask::Impl> {
    std::uint64_t identifier = nextTaskIdentifier++;
    URLRequest request;
    // The request as sent on the current hop: after a redirect its URL, and maybe its method,
    // body and fields, differ from `request`.
    URLRequest current;
    // The file body still goes with the request (an upload not yet turned into a GET by a redirect).
    bool sendsFile = false;
    // Identity fields stay behind once a redirect has left the first origin.
    bool leftOrigin = false;
    int redirects = 0;
    TaskKind kind = TaskKind::data;
    std::optional<URL> uploadFile;
    std::shared_ptr<URLSession::Core> session;
    URLSession::CompletionHandler completion;
    bool completesOnNetworkThread = false;
    std::atomic<URLSessionTask::State> state{URLSessionTask::State::suspended};

    // Engine thread only.
    bool finished = false;
    std::shared_ptr<Transfer> transfer;
    std::shared_ptr<Clock> clock;
    TimerId timer = 0;
    double startedAt = 0;
    double resourceDeadline = 0;
    std::atomic<double> lastActivity{0};
    std::optional<NetworkPathMonitor::ObserverId> pathObserver;

    explicit Impl(URLRequest request) : request(request), current(std::move(request)) {}

    void start();
    void beginTransfer();
    bool followRedirect(long status, const char* location);
    void fail(std::int64_t code, const std::string& description);
    void finish(URLSessionTaskResult result);
    void armTimer(double deadline);
    void onTimer();
    void touch() {
        if (clock) lastActivity = clock->uptime();
    }
    double idleLimit() const {
        if (request.timeoutInterval == 60 && session->configuration.timeoutIntervalForRequest != 60) {
            return session->configuration.timeoutIntervalForRequest;
        }
        return request.timeoutInterval;
    }
};

// The curl side of one running task; lives on the engine thread.
struct Transfer {
    URLSessionTask::Impl& task;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Data body;
    std::FILE* uploadFile = nullptr;
    std::FILE* downloadFile = nullptr;
    std::filesystem::path downloadPath;
    bool writeFailed = false;

    Data received;
    std::size_t bodyLimit = 0;
    bool bodyTooLarge = false;
    std::string statusLine;
    std::map<std::string, std::string> fields;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    explicit Transfer(URLSessionTask::Impl& task) : task(task) {}
    ~Transfer() {
        if (easy) {
            CurlEngine::shared().remove(easy);
            task.session->giveBack(easy);
        }
        curl_slist_free_all(headers);
        if (uploadFile) std::fclose(uploadFile);
        if (downloadFile) std::fclose(downloadFile);
    }

    static std::size_t onBody(char* bytes, std::size_t size, std::size_t count, void* self);
    static std::size_t onHeader(char* bytes, std::size_t size, std::size_t count, void* self);
    static std::size_t onRead(char* buffer, std::size_t size, std::size_t count, void* self);
    static int onSeek(void* self, curl_off_t offset, int origin);

    HTTPURLResponse response() const;
};

std::size_t Transfer::onBody(char* bytes, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const std::size_t length = size * count;
    transfer.task.touch();
    if (transfer.downloadFile) {
        if (std::fwrite(bytes, 1, length, transfer.downloadFile) != length) {
            transfer.writeFailed = true;
            return 0;
        }
    } else {
        if (transfer.received.size() + length > transfer.bodyLimit) {
            transfer.bodyTooLarge = true;
            return 0;
        }
        transfer.received.append(bytes, length);
    }
    return length;
}

std::size_t Transfer::onHeader(char* bytes, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const std::size_t length = size * count;
    transfer.task.touch();
    const std::string_view line(bytes, length);
    if (line.starts_with("HTTP/")) {
        // A new answer (after an interim 100 or a redirect): forget the previous head.
        transfer.statusLine = trim(line);
        transfer.fields.clear();
        return length;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return length;
    const std::string name = trim(line.substr(0, colon));
    const std::string value = trim(line.substr(colon + 1));
    auto [entry, inserted] = transfer.fields.emplace(name, value);
    if (!inserted) entry->second += ", " + value;
    return length;
}

std::size_t Transfer::onRead(char* buffer, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    transfer.task.touch();
    const std::size_t read = std::fread(buffer, 1, size * count, transfer.uploadFile);
    if (read == 0 && std::ferror(transfer.uploadFile)) return CURL_READFUNC_ABORT;
    return read;
}

// Lets libcurl send the file again when it must (a request re-sent on a fresh connection).
int Transfer::onSeek(void* self, curl_off_t offset, int origin) {
    auto& transfer = *static_cast<Transfer*>(self);
    if (!transfer.uploadFile) return CURL_SEEKFUNC_CANTSEEK;
    return fseeko(transfer.uploadFile, static_cast<off_t>(offset), origin) == 0 ? CURL_SEEKFUNC_OK
                                                                                : CURL_SEEKFUNC_FAIL;
}

HTTPURLResponse Transfer::response() const {
    HTTPURLResponse response{task.current.url, 0, fields, {}};
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    response.statusCode = status;
    char* effective = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) {
        if (auto url = URL::parse(effective)) response.url = *url;
    }
    response.httpVersion = statusLine.substr(0, statusLine.find(' '));
    return response;
}

void URLSessionTask::Impl::start() {
    if (finished) return;
    clock = Clock::shared();
    startedAt = clock->uptime();
    lastActivity = startedAt;
    resourceDeadline = startedAt + session->configuration.timeoutIntervalForResource;
    sendsFile = kind == TaskKind::upload;
    session->unfinished.insert(shared_from_this());

    const URLSessionConfiguration& configuration = session->configuration;
    const NetworkPath path = NetworkPathMonitor::shared().currentPath();
    if (path.status != NetworkPath::Status::satisfied) {
        if (!configuration.waitsForConnectivity) {
            finish({{},
                    {},
                    detail::urlError(URLError::notConnectedToInternet, request.url.absoluteString(),
                                     "The Internet connection appears to be offline."),
                    {}});
            return;
        }
        // Wait for the path; only the resource time-out runs meanwhile.
        auto begin = platform::guard(std::weak_ptr<Impl>(weak_from_this()), [](Impl& self) {
            if (self.finished || !self.pathObserver) return;
            NetworkPathMonitor::shared().removeObserver(*self.pathObserver);
            self.pathObserver.reset();
            self.startedAt = self.clock->uptime();
            self.lastActivity = self.startedAt;
            self.beginTransfer();
        });
        pathObserver = NetworkPathMonitor::shared().addObserver([begin](const NetworkPath& path) {
            if (path.status == NetworkPath::Status::satisfied) CurlEngine::shared().post(begin);
        });
        armTimer(resourceDeadline);
        // The path may have come back between the look above and the observer's registration.
        if (NetworkPathMonitor::shared().currentPath().status == NetworkPath::Status::satisfied)
            CurlEngine::shared().post(begin);
        return;
    }
    beginTransfer();
}

void URLSessionTask::Impl::beginTransfer() {
    if (finished) return;
    const URLSessionConfiguration& configuration = session->configuration;
    const NetworkPath path = NetworkPathMonitor::shared().currentPath();
    if ((path.isCellularOnly() && !configuration.allowsCellularAccess) ||
        (path.isExpensive && !configuration.allowsExpensiveNetworkAccess) ||
        (path.isConstrained && !configuration.allowsConstrainedNetworkAccess)) {
        finish({{},
                {},
                detail::urlError(URLError::dataNotAllowed, request.url.absoluteString(),
                                 "The network path does not allow this transfer."),
                {}});
        return;
    }

    std::vector<std::pair<std::string, std::string>> fields;
    for (const auto& [name, value] : configuration.httpAdditionalHeaders) {
        if (!current.value(name) && !(leftOrigin && detail::isIdentityField(name)))
            fields.emplace_back(name, value);
    }
    fields.insert(fields.end(), current.allHTTPHeaderFields.begin(), current.allHTTPHeaderFields.end());
    // Fields set directly, past URLRequest::setValue, are checked here: libcurl would send a line
    // break in a value as it stands.
    for (const auto& [name, value] : fields) {
        if (!detail::isValidHeaderName(name) || !detail::isValidHeaderValue(value)) {
            // A bad name is not repeated: the error text may end up in a log line.
            const std::string field =
                detail::isValidHeaderName(name) ? "\"" + name + "\"" : "with a bad name";
            fail(URLError::badURL, "The header field " + field + " holds a character HTTP does not allow.");
            return;
        }
    }

    // The request as it goes out, with the session's fields: what the cache's Vary rules compare.
    URLRequest asSent = current;
    asSent.allHTTPHeaderFields = fields;
    asSent.httpBody.reset();  // not needed for that, and the completion keeps a copy

    std::shared_ptr<URLCache> cache = configuration.urlCache ? *configuration.urlCache : URLCache::shared();
    // Only the first hop: an answer reached through a redirect is not kept under the first URL.
    const bool cacheable = kind == TaskKind::data && cache && redirects == 0 && request.httpMethod == "GET" &&
                           request.cachePolicy != URLRequest::CachePolicy::reloadIgnoringLocalCacheData;
    if (cacheable) {
        const bool anyAge = request.cachePolicy == URLRequest::CachePolicy::returnCacheDataElseLoad;
        if (auto cached = cache->freshResponse(asSent, clock->now(), anyAge)) {
            finish({cached->data, cached->response, {}, {}});
            return;
        }
    }

    auto transfer = std::make_shared<Transfer>(*this);
    this->transfer = transfer;
    CURL* easy = session->takeHandle();
    transfer->easy = easy;
    transfer->bodyLimit = configuration.maximumBufferedBodySize;
    const std::string url = current.url.absoluteString();

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SHARE, session->share);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Redirects are followed here, hop by hop (followRedirect), so that the method, the body and
    // the identity fields of the next hop follow our rules rather than libcurl's.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(easy, CURLOPT_PIPEWAIT, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // Every connection gets the one trust store that is loaded once (the system's CAs and the
    // extra CA file), instead of libcurl reading the CA bundle again for each new connection.
    curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);  // libcurl's own cache would hold a stale store
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, configureTls);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Transfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, Transfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    // Connecting is bounded in real time too; the request's own time-out runs on the platform clock.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1.0, idleLimit()) * 1000));

    if (kind != TaskKind::download)
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->bodyLimit));

    const std::string& method = current.httpMethod;
    if (sendsFile) {
        std::error_code error;
        const auto size = std::filesystem::file_size(uploadFile->filePath(), error);
        transfer->uploadFile = error ? nullptr : std::fopen(uploadFile->filePath().c_str(), "rb");
        if (!transfer->uploadFile) {
            finish({{},
                    {},
                    detail::urlError(URLError::fileDoesNotExist, url,
                                     "Cannot read " + uploadFile->filePath().string()),
                    {}});
            return;
        }
        curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, Transfer::onRead);
        curl_easy_setopt(easy, CURLOPT_READDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, Transfer::onSeek);
        curl_easy_setopt(easy, CURLOPT_SEEKDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (current.httpBody) {
        transfer->body = *current.httpBody;
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                         transfer->body.empty() ? "" : reinterpret_cast<const char*>(transfer->body.data()));
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    if (kind == TaskKind::download) {
        std::filesystem::path pattern = std::filesystem::temp_directory_path() / "mirevan-download-XXXXXX";
        std::string buffer = pattern.string();
        const int fd = mkstemp(buffer.data());
        if (fd >= 0) {
            transfer->downloadFile = fdopen(fd, "wb");
            transfer->downloadPath = buffer;
        }
        if (!transfer->downloadFile) {
            finish({{},
                    {},
                    detail::urlError(URLError::cannotCreateFile, url, "Cannot create the download file"),
                    {}});
            return;
        }
    }

    const bool hasContentType = current.value("Content-Type").has_value();
    auto addHeader = [&](const std::string& name, const std::string& value) {
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    };
    for (const auto& [name, value] : fields) addHeader(name, value);
    // No "Expect: 100-continue" round trip, and no form content type that the caller did not ask for.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    if (!hasContentType && (current.httpBody || sendsFile))
        transfer->headers = curl_slist_append(transfer->headers, "Content-Type:");
    if (cacheable) {
        if (auto validators = cache->validators(asSent)) {
            for (const auto& [name, value] : *validators) addHeader(name, value);
        }
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    armTimer(std::min(lastActivity + idleLimit(), resourceDeadline));

    CurlEngine::shared().add(
        easy, platform::guard(weak_from_this(), [cache, cacheable, asSent](Impl& self, CURLcode code) {
            if (self.finished || !self.transfer) return;
            Transfer& transfer = *self.transfer;
            const std::string url = self.current.url.absoluteString();
            if (code != CURLE_OK) {
                const bool satisfied =
                    NetworkPathMonitor::shared().currentPath().status == NetworkPath::Status::satisfied;
                if (transfer.writeFailed) code = CURLE_WRITE_ERROR;
                if (transfer.bodyTooLarge) code = CURLE_FILESIZE_EXCEEDED;
                self.finish(
                    {{}, {}, detail::urlErrorForCurl(code, url, transfer.errorBuffer, satisfied), {}});
                return;
            }
            long status = 0;
            curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
            char* location = nullptr;
            curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location);
            if (isRedirect(status) && location && self.followRedirect(status, location)) return;
            HTTPURLResponse response = transfer.response();
            URLSessionTaskResult result{std::move(transfer.received), response, {}, {}};
            if (cacheable) {
                if (response.statusCode == 304) {
                    if (auto revalidated = cache->revalidated(asSent, response, self.clock->now())) {
                        result.data = revalidated->data;
                        result.response = revalidated->response;
                    }
                } else {
                    cache->store(asSent, response, result.data, self.clock->now());
                }
            }
            if (transfer.downloadFile) {
                std::fclose(transfer.downloadFile);
                transfer.downloadFile = nullptr;
                result.location = URL::fileURL(transfer.downloadPath);
            }
            self.finish(std::move(result));
        }));
}

// Starts the next hop of a redirect, or ends the task when the redirect is refused. False: the
// redirect answer itself is the task's answer.
bool URLSessionTask::Impl::followRedirect(long status, const char* location) {
    const std::optional<URL> target = URL::parse(location);
    if (!target) return false;
    if (++redirects > kMaximumRedirects) {
        fail(URLError::httpTooManyRedirects, "Too many redirects.");
        return true;
    }
    const bool sameOrigin = originOf(*target) == originOf(current.url);
    // Plain http only within a plain-http origin; never from https down to http or across origins.
    if (target->scheme() != "https" && !(target->scheme() == "http" && sameOrigin)) {
        fail(URLError::unsupportedURL, "Refused a redirect to " + target->absoluteString() + ".");
        return true;
    }

    URLRequest next = current;
    next.url = *target;
    const bool toGet = (status == 303 && current.httpMethod != "HEAD") ||
                       ((status == 301 || status == 302) && current.httpMethod == "POST");
    if (toGet) {
        next.httpMethod = "GET";
        next.httpBody.reset();
        next.setValue(std::nullopt, "Content-Type");
        next.setValue(std::nullopt, "Content-Length");
    }
    const bool keepsBody = !toGet && (next.httpBody || sendsFile);
    if (!sameOrigin) {
        // A body (a password, a photo) is not handed on to a server the caller did not name.
        if (keepsBody) return false;
        std::erase_if(next.allHTTPHeaderFields,
                      [](const auto& field) { return detail::isIdentityField(field.first); });
        leftOrigin = true;
    }
    if (toGet) sendsFile = false;
    current = std::move(next);
    transfer.reset();
    touch();
    beginTransfer();
    return true;
}

void URLSessionTask::Impl::fail(std::int64_t code, const std::string& description) {
    finish({{}, {}, detail::urlError(code, current.url.absoluteString(), description), {}});
}

void URLSessionTask::Impl::armTimer(double deadline) {
    if (timer) clock->cancel(timer);
    std::weak_ptr<Impl> weak = weak_from_this();
    timer = clock->schedule(deadline,
                            [weak] { CurlEngine::shared().post(platform::guard(weak, &Impl::onTimer)); });
}

void URLSessionTask::Impl::onTimer() {
    timer = 0;
    if (finished) return;
    const double now = clock->uptime();
    if (now < resourceDeadline) {
        if (!transfer) {
            armTimer(resourceDeadline);
            return;
        }
        const double idleDeadline = lastActivity + idleLimit();
        if (now < idleDeadline) {
            armTimer(std::min(idleDeadline, resourceDeadline));
            return;
        }
    }
    fail(URLError::timedOut, "The request timed out.");
}

void URLSessionTask::Impl::finish(URLSessionTaskResult result) {
    if (finished) return;
    finished = true;
    if (timer) clock->cancel(timer);
    timer = 0;
    if (pathObserver) NetworkPathMonitor::shared().removeObserver(*pathObserver);
    pathObserver.reset();
    std::filesystem::path downloaded = transfer ? transfer->downloadPath : std::filesystem::path();
    if (!result.location && !downloaded.empty()) {
        std::error_code ignored;
        std::filesystem::remove(downloaded, ignored);
        downloaded.clear();
    }
    transfer.reset();
    auto self = shared_from_this();
    session->unfinished.erase(self);
    state = URLSessionTask::State::completed;

    auto complete = [self, result = std::move(result), downloaded]() mutable {
        auto completion = std::move(self->completion);
        if (completion) completion(std::move(result));
        if (!downloaded.empty()) {
            std::error_code ignored;
            std::filesystem::remove(downloaded, ignored);
        }
    };
    if (completesOnNetworkThread) {
        // The awaiting task, and the idle actors it returns to, go on here: a thread's wake-up saved
        // for each of them. This thread holds no locks here, and its next transfers wait meanwhile.
        InPlaceResumption inPlace;
        complete();
    } else {
        session->delegateQueue->async(std::move(complete));
    }
}

std::uint64_t URLSessionTask::taskIdentifier() const {
    return impl_->identifier;
}
const URLRequest& URLSessionTask::originalRequest() const {
    return impl_->request;
}
URLSessionTask::State URLSessionTask::state() const {
    return impl_->state;
}

void URLSessionTask::completeOnNetworkThread() {
    impl_->completesOnNetworkThread = true;
}

void URLSessionTask::resume() {
    auto expected = State::suspended;
    if (!impl_->state.compare_exchange_strong(expected, State::running)) return;
    CurlEngine::shared().post([impl = impl_] { impl->start(); });
}

void URLSessionTask::cancel() {
    auto expected = State::running;
    if (!impl_->state.compare_exchange_strong(expected, State::canceling)) {
        expected = State::suspended;
        if (!impl_->state.compare_exchange_strong(expected, State::canceling)) return;
    }
    CurlEngine::shared().post([impl = impl_] {
        impl->finish({{},
                      {},
                      detail::urlError(URLError::cancelled, impl->request.url.absoluteString(), "cancelled"),
                      {}});
    });
}

URLSessionConfiguration URLSessionConfiguration::ephemeral() {
    URLSessionConfiguration configuration;
    configuration.urlCache = std::make_shared<URLCache>(512 * 1024, 0, std::filesystem::path());
    return configuration;
}

std::shared_ptr<URLSession> URLSession::make(URLSessionConfiguration configuration,
                                             std::shared_ptr<DispatchQueue> delegateQueue) {
    CurlEngine::shared();  // curl_global_init before the first share handle
    auto core = std::make_shared<Core>();
    core->configuration = std::move(configuration);
    core->delegateQueue = delegateQueue ? std::move(delegateQueue) : sharedDelegateQueue();
    core->share = curl_share_init();
    curl_share_setopt(core->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(core->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(core->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    return std::make_shared<URLSession>(std::move(core));
}

std::shared_ptr<URLSession> URLSession::shared() {
    static auto session = make(URLSessionConfiguration::defaultConfiguration());
    return session;
}

URLSession::URLSession(std::shared_ptr<Core> core) : core_(std::move(core)) {}

URLSession::~URLSession() {
    // The share handle must go on the network thread, after the transfers that use it.
    CurlEngine::shared().post([core = std::move(core_)] {});
}

const URLSessionConfiguration& URLSession::configuration() const {
    return core_->configuration;
}

namespace {

std::shared_ptr<URLSessionTask> makeTask(const std::shared_ptr<URLSession::Core>& core, URLRequest request,
                                         TaskKind kind, std::optional<URL> file,
                                         URLSession::CompletionHandler completion) {
    auto impl = std::make_shared<URLSessionTask::Impl>(std::move(request));
    impl->kind = kind;
    impl->uploadFile = std::move(file);
    impl->session = core;
    impl->completion = std::move(completion);
    return std::make_shared<URLSessionTask>(std::move(impl));
}

}  // namespace

std::shared_ptr<URLSessionTask> URLSession::dataTask(URLRequest request, CompletionHandler completion) {
    return makeTask(core_, std::move(request), TaskKind::data, std::nullopt, std::move(completion));
}

std::shared_ptr<URLSessionTask> URLSession::uploadTask(URLRequest request, URL fromFile,
                                                       CompletionHandler completion) {
    return makeTask(core_, std::move(request), TaskKind::upload, std::move(fromFile), std::move(completion));
}

std::shared_ptr<URLSessionTask> URLSession::downloadTask(URLRequest request, CompletionHandler completion) {
    return makeTask(core_, std::move(request), TaskKind::download, std::nullopt, std::move(completion));
}

void URLSession::invalidateAndCancel() {
    CurlEngine::shared().post([core = core_] {
        auto tasks = core->unfinished;
        for (const auto& task : tasks) {
            task->state = URLSessionTask::State::canceling;
            task->finish(
                {{},
                 {},
                 detail::urlError(URLError::cancelled, task->request.url.absoluteString(), "cancelled"),
                 {}});
        }
    });
}

}  // namespace platform::net
