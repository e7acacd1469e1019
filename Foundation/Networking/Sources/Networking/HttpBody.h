#pragma once

#include <Networking/DataCoding.h>
#include <Networking/HttpHeaderKey.h>

#include <Core/Data.h>
#include <Core/InputStream.h>
#include <Core/URL.h>

#include <functional>
#include <memory>
#include <variant>

namespace mirevan {

// Where a body's bytes come from. Each producer runs when the bytes are needed (once per use)
// and may fail by throwing.
struct HttpBodyContent {
    struct DataSource {
        std::function<platform::Data()> produce;
    };
    struct FileSource {
        std::function<platform::URL()> produce;
    };
    struct StreamSource {
        std::function<std::shared_ptr<platform::InputStream>()> produce;
    };

    std::variant<DataSource, FileSource, StreamSource> source;

    static HttpBodyContent data(std::function<platform::Data()> produce) {
        return {DataSource{std::move(produce)}};
    }
    static HttpBodyContent file(std::function<platform::URL()> produce) {
        return {FileSource{std::move(produce)}};
    }
    static HttpBodyContent stream(std::function<std::shared_ptr<platform::InputStream>()> produce) {
        return {StreamSource{std::move(produce)}};
    }

    const DataSource* asData() const { return std::get_if<DataSource>(&source); }
    const FileSource* asFile() const { return std::get_if<FileSource>(&source); }
    const StreamSource* asStream() const { return std::get_if<StreamSource>(&source); }
};

class HttpBody {
public:
    virtual ~HttpBody() = default;
    virtual HttpHeaders additionalHeaders() const = 0;
    virtual HttpBodyContent content() const = 0;
};

using HttpBodyPtr = std::shared_ptr<const HttpBody>;

class DataBody final : public HttpBody {
public:
    DataBody(HttpHeaders additionalHeaders, platform::Data data)
        : headers_(std::move(additionalHeaders)), data_(std::move(data)) {}
    HttpHeaders additionalHeaders() const override { return headers_; }
    HttpBodyContent content() const override {
        return HttpBodyContent::data([data = data_] { return data; });
    }

private:
    HttpHeaders headers_;
    platform::Data data_;
};

class FileBody final : public HttpBody {
public:
    FileBody(HttpHeaders additionalHeaders, platform::URL fileURL)
        : headers_(std::move(additionalHeaders)), fileURL_(std::move(fileURL)) {}
    HttpHeaders additionalHeaders() const override { return headers_; }
    HttpBodyContent content() const override {
        return HttpBodyContent::file([url = fileURL_] { return url; });
    }

private:
    HttpHeaders headers_;
    platform::URL fileURL_;
};

// A value encoded as JSON each time the body is sent.
template <class T>
class JsonBody final : public HttpBody {
public:
    JsonBody(T value, std::shared_ptr<const DataEncoder> encoder)
        : value_(std::move(value)), encoder_(std::move(encoder)) {}
    HttpHeaders additionalHeaders() const override {
        return {{HttpHeaderKey::contentType(), "application/json; charset=utf-8"}};
    }
    HttpBodyContent content() const override {
        return HttpBodyContent::data([value = value_, encoder = encoder_] { return encoder->encode(value); });
    }

private:
    T value_;
    std::shared_ptr<const DataEncoder> encoder_;
};

}  // namespace mirevan
