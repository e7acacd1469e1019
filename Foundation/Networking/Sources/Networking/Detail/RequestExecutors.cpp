#include <Networking/Detail/RequestExecutors.h>

#include <Core/ErrorObject.h>
#include <Core/FileManager.h>
#include <Core/OutputStream.h>
#include <Core/UUID.h>
#include <Runtime/Continuation.h>

#include <vector>

namespace mirevan::detail {

namespace {

using platform::net::URLSessionTaskResult;

HttpResponse convert(const URLSessionTaskResult& result, bool keepBody) {
    if (result.error) throw *result.error;
    if (!result.response) throw platform::ErrorObject::urlError(platform::URLError::cannotParseResponse);
    HttpResponse response;
    response.statusCode = result.response->statusCode;
    for (const auto& [name, value] : result.response->allHeaderFields) response.headers[name] = value;
    if (keepBody) response.data = result.data;
    return response;
}

HttpResponse convert(platform::net::URLSession::DataResponse answer) {
    HttpResponse response;
    response.statusCode = answer.response.statusCode;
    for (const auto& [name, value] : answer.response.allHeaderFields) response.headers[name] = value;
    response.data = std::move(answer.data);
    return response;
}

// The session's own async transfers: the answer comes straight from the network thread, and
// cancelling the awaiting task cancels the transfer.
platform::Task<HttpResponse> runData(std::shared_ptr<platform::net::URLSession> session,
                                     platform::net::URLRequest request) {
    co_return convert(co_await session->data(std::move(request)));
}

platform::Task<HttpResponse> runUpload(std::shared_ptr<platform::net::URLSession> session,
                                       platform::net::URLRequest request, platform::URL file) {
    co_return convert(co_await session->upload(std::move(request), std::move(file)));
}

platform::ErrorObject cannotWrite() {
    return platform::ErrorObject::urlError(platform::URLError::cannotWriteToFile);
}

}  // namespace

platform::Task<HttpResponse> DataRequestExecutor::execute() {
    return runData(session_, request_);
}

platform::Task<HttpResponse> UploadRequestExecutor::execute() {
    auto file = fileURL_();
    co_return co_await runUpload(session_, request_, std::move(file));
}

void copyStreamToFile(platform::InputStream& input, const std::filesystem::path& path) {
    auto output = platform::OutputStream::toFile(path, false);
    if (!output) throw cannotWrite();
    struct CloseBoth {
        platform::InputStream& input;
        platform::OutputStream& output;
        ~CloseBoth() {
            input.close();
            output.close();
        }
    };
    output->open();
    std::vector<std::uint8_t> buffer(65536);
    input.open();
    CloseBoth closing{input, *output};
    while (input.hasBytesAvailable()) {
        const auto count = input.read(buffer.data(), static_cast<std::ptrdiff_t>(buffer.size()));
        if (count == 0) break;
        if (count < 0) throw input.streamError().value_or(cannotWrite());
        if (output->write(buffer.data(), count) < 0) throw output->streamError().value_or(cannotWrite());
    }
}

platform::Task<HttpResponse> StreamedUploadRequestExecutor::execute() {
    auto stream = bodyStream_();
    auto& files = platform::FileManager::defaultManager();
    const auto path = files.temporaryDirectory() / platform::UUID().uuidString();
    struct RemoveFile {
        std::filesystem::path path;
        ~RemoveFile() {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    } removal{path};
    copyStreamToFile(*stream, path);
    co_return co_await runUpload(session_, request_, platform::URL::fileURL(path));
}

platform::Task<HttpResponse> DownloadRequestExecutor::execute() {
    auto session = session_;
    auto request = request_;
    auto destination = destination_;
    // The platform removes its file once the handler returns, so the move happens in the handler.
    auto moved = co_await platform::withContinuation<URLSessionTaskResult>(
        [&](platform::Continuation<URLSessionTaskResult> continuation) {
            session
                ->downloadTask(request,
                               [continuation, destination](URLSessionTaskResult r) {
                                   if (!r.error && r.location) {
                                       try {
                                           auto& files = platform::FileManager::defaultManager();
                                           const auto target = destination.filePath();
                                           files.createDirectory(target.parent_path(), true);
                                           if (files.fileExists(target)) files.removeItem(target);
                                           files.moveItem(r.location->filePath(), target);
                                       } catch (...) {
                                           continuation.resumeThrowing(std::current_exception());
                                           return;
                                       }
                                   }
                                   continuation.resume(std::move(r));
                               })
                ->resume();
        });
    co_return convert(moved, false);
}

}  // namespace mirevan::detail
