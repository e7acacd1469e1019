#pragma once

#include <Networking/RequestExecutor.h>

#include <Core/InputStream.h>
#include <Net/URLRequest.h>
#include <Net/URLSession.h>

#include <functional>
#include <memory>

namespace mirevan::detail {

class DataRequestExecutor final : public RequestExecutor {
public:
    DataRequestExecutor(std::shared_ptr<platform::net::URLSession> session, platform::net::URLRequest request)
        : session_(std::move(session)), request_(std::move(request)) {}
    platform::Task<HttpResponse> execute() override;

private:
    std::shared_ptr<platform::net::URLSession> session_;
    platform::net::URLRequest request_;
};

class UploadRequestExecutor final : public RequestExecutor {
public:
    UploadRequestExecutor(std::shared_ptr<platform::net::URLSession> session,
                          std::function<platform::URL()> fileURL, platform::net::URLRequest request)
        : session_(std::move(session)), fileURL_(std::move(fileURL)), request_(std::move(request)) {}
    platform::Task<HttpResponse> execute() override;

private:
    std::shared_ptr<platform::net::URLSession> session_;
    std::function<platform::URL()> fileURL_;
    platform::net::URLRequest request_;
};

// Copies the stream into a temporary file, uploads it from there and removes the file.
class StreamedUploadRequestExecutor final : public RequestExecutor {
public:
    StreamedUploadRequestExecutor(std::shared_ptr<platform::net::URLSession> session,
                                  platform::net::URLRequest request,
                                  std::function<std::shared_ptr<platform::InputStream>()> bodyStream)
        : session_(std::move(session)), request_(std::move(request)), bodyStream_(std::move(bodyStream)) {}
    platform::Task<HttpResponse> execute() override;

private:
    std::shared_ptr<platform::net::URLSession> session_;
    platform::net::URLRequest request_;
    std::function<std::shared_ptr<platform::InputStream>()> bodyStream_;
};

class DownloadRequestExecutor final : public RequestExecutor {
public:
    DownloadRequestExecutor(std::shared_ptr<platform::net::URLSession> session, platform::URL destination,
                            platform::net::URLRequest request)
        : session_(std::move(session)), destination_(std::move(destination)), request_(std::move(request)) {}
    platform::Task<HttpResponse> execute() override;

private:
    std::shared_ptr<platform::net::URLSession> session_;
    platform::URL destination_;
    platform::net::URLRequest request_;
};

// Copies `input` into the file at `path` through one 64 KiB buffer; throws the streams' errors or
// cannotWriteToFile.
void copyStreamToFile(platform::InputStream& input, const std::filesystem::path& path);

}  // namespace mirevan::detail
