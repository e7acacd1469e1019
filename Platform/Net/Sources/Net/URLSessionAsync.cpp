#include "Net/URLSession.h"

#include <Runtime/Continuation.h>

#include <filesystem>
#include <mutex>
#include <random>

namespace platform::net {
namespace {

// The task of one transfer, for the cancellation handler that may run on any thread.
struct TaskSlot {
    std::mutex mutex;
    std::shared_ptr<URLSessionTask> task;
    bool cancelled = false;

    void set(std::shared_ptr<URLSessionTask> started) {
        std::lock_guard lock(mutex);
        task = std::move(started);
        if (cancelled) task->cancel();
    }
    void cancel() {
        std::lock_guard lock(mutex);
        cancelled = true;
        if (task) task->cancel();
    }
};

template <class T>
using Starter = std::function<std::shared_ptr<URLSessionTask>(Continuation<T>)>;

// Not a coroutine itself: the runtime's own coroutines hold the starter and the slot.
template <class T>
Task<T> transfer(Starter<T> start) {
    auto slot = std::make_shared<TaskSlot>();
    return withTaskCancellationHandler(
        withContinuation<T>([slot, start = std::move(start)](Continuation<T> continuation) {
            auto task = start(continuation);
            slot->set(task);
            task->resume();
        }),
        [slot] { slot->cancel(); });
}

template <class T>
bool failed(const URLSessionTaskResult& result, const Continuation<T>& continuation) {
    if (result.error) {
        continuation.resumeThrowing(*result.error);
        return true;
    }
    if (!result.response) {
        continuation.resumeThrowing(ErrorObject::urlError(URLError::cannotParseResponse));
        return true;
    }
    return false;
}

}  // namespace

Task<URLSession::DataResponse> URLSession::data(URLRequest request) {
    auto self = shared_from_this();
    return transfer<DataResponse>(
        Starter<DataResponse>([self, request](Continuation<DataResponse> continuation) {
            return onNetworkThread(self->dataTask(request, [continuation](URLSessionTaskResult result) {
                if (!failed(result, continuation))
                    continuation.resume(DataResponse{std::move(result.data), *result.response});
            }));
        }));
}

Task<URLSession::DataResponse> URLSession::upload(URLRequest request, URL fromFile) {
    auto self = shared_from_this();
    return transfer<DataResponse>(
        Starter<DataResponse>([self, request, fromFile](Continuation<DataResponse> continuation) {
            return onNetworkThread(
                self->uploadTask(request, fromFile, [continuation](URLSessionTaskResult result) {
                    if (!failed(result, continuation))
                        continuation.resume(DataResponse{std::move(result.data), *result.response});
                }));
        }));
}

Task<URLSession::DownloadResponse> URLSession::download(URLRequest request) {
    auto self = shared_from_this();
    return transfer<DownloadResponse>(
        Starter<DownloadResponse>([self, request](Continuation<DownloadResponse> continuation) {
            return onNetworkThread(self->downloadTask(request, [continuation](URLSessionTaskResult result) {
                if (failed(result, continuation)) return;
                // The session removes its file after this handler; hand the caller a file of its own.
                static std::mt19937_64 random(std::random_device{}());
                static std::mutex randomMutex;
                std::uint64_t suffix;
                {
                    std::lock_guard lock(randomMutex);
                    suffix = random();
                }
                const auto kept = std::filesystem::temp_directory_path() /
                                  ("mirevan-download-" + std::to_string(suffix) + ".tmp");
                std::error_code error;
                std::filesystem::rename(result.location->filePath(), kept, error);
                if (error) {
                    continuation.resumeThrowing(ErrorObject::urlError(URLError::cannotMoveFile));
                    return;
                }
                continuation.resume(DownloadResponse{URL::fileURL(kept), *result.response});
            }));
        }));
}

}  // namespace platform::net
