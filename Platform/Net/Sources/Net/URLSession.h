#pragma once

#include <Core/Data.h>
#include <Core/ErrorObject.h>
#include <Core/URL.h>
#include <Net/HTTPURLResponse.h>
#include <Net/URLRequest.h>
#include <Net/URLSessionConfiguration.h>
#include <Runtime/Task.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class DispatchQueue;
}

namespace platform::net {

// The outcome of one task: a response and its body, or an error in the URL error domain
// (cancelled, timed out, host not found, cannot connect, connection lost, offline, data not
// allowed, TLS failures...). For downloads `data` is empty and `location` names the received file,
// which is removed once the completion handler returns.
struct URLSessionTaskResult {
    Data data;
    std::optional<HTTPURLResponse> response;
    std::optional<ErrorObject> error;
    std::optional<URL> location;
};

class URLSessionTask {
public:
    enum class State { running, suspended, canceling, completed };
    struct Impl;

    explicit URLSessionTask(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

    std::uint64_t taskIdentifier() const;
    const URLRequest& originalRequest() const;
    State state() const;

    // Starts a new task; later calls do nothing.
    void resume();
    // Ends the task with URLError::cancelled unless it has already finished.
    void cancel();

private:
    friend class URLSession;
    // The completion handler runs on the network thread instead of the delegate queue: for handlers
    // that only hand the result on (the async API), so the answer crosses one thread less.
    void completeOnNetworkThread();

    std::shared_ptr<Impl> impl_;
};

// A set of transfers sharing one configuration and one pool of connections (kept alive and reused,
// HTTP/2 multiplexed where the server offers it). Transfers run on one network thread over libcurl;
// completion handlers run on the session's delegate queue. TLS trusts the system's CAs and the
// PEM file named by the environment variable MIREVAN_EXTRA_CA. Time-outs run on Clock::shared().
// Redirects are followed only to https (plain http only within its own origin); another origin
// gets neither the credentials and "X-" fields nor a 307/308 body.
class URLSession : public std::enable_shared_from_this<URLSession> {
public:
    using CompletionHandler = std::function<void(URLSessionTaskResult)>;
    struct Core;

    // `delegateQueue` null: one serial queue that every such session shares.
    static std::shared_ptr<URLSession> make(URLSessionConfiguration configuration,
                                            std::shared_ptr<DispatchQueue> delegateQueue = nullptr);
    static std::shared_ptr<URLSession> shared();

    explicit URLSession(std::shared_ptr<Core> core);
    ~URLSession();
    URLSession(const URLSession&) = delete;
    URLSession& operator=(const URLSession&) = delete;

    const URLSessionConfiguration& configuration() const;

    // Tasks start suspended: call resume().
    std::shared_ptr<URLSessionTask> dataTask(URLRequest request, CompletionHandler completion);
    // Sends the file's bytes as the body; `request.httpBody` is ignored.
    std::shared_ptr<URLSessionTask> uploadTask(URLRequest request, URL fromFile,
                                               CompletionHandler completion);
    std::shared_ptr<URLSessionTask> downloadTask(URLRequest request, CompletionHandler completion);

    // Cancels every unfinished task of this session.
    void invalidateAndCancel();

    // The same transfers as tasks of the concurrency runtime. They throw the ErrorObject the
    // transfer failed with; cancelling the awaiting task cancels the transfer (and the await ends
    // with CancellationError).
    struct DataResponse {
        Data data;
        HTTPURLResponse response;
    };
    struct DownloadResponse {
        URL location;  // a temporary file that now belongs to the caller
        HTTPURLResponse response;
    };
    Task<DataResponse> data(URLRequest request);
    Task<DataResponse> upload(URLRequest request, URL fromFile);
    Task<DownloadResponse> download(URLRequest request);

private:
    static std::shared_ptr<URLSessionTask> onNetworkThread(std::shared_ptr<URLSessionTask> task) {
        task->completeOnNetworkThread();
        return task;
    }

    std::shared_ptr<Core> core_;
};

}  // namespace platform::net
