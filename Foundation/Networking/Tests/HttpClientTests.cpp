#include <BackendTesting/BackendFixture.h>

#include <Networking/AppInfo.h>
#include <Networking/HttpClient.h>
#include <Networking/HttpLogger.h>
#include <Networking/MultipartForm.h>
#include <Networking/StubExecutor.h>

#include <Core/Bundle.h>
#include <Core/ErrorObject.h>
#include <Core/FileManager.h>
#include <Core/UUID.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

using namespace mirevan;
using mirevan::backend::Request;
using mirevan::backend::Response;
using platform::Data;
using platform::ErrorObject;
using platform::URL;
using platform::URLError;

namespace {

// Records what it sees and adds a header naming itself, so the order shows on the wire.
class TracePlugin final : public HttpClientPlugin {
public:
    TracePlugin(std::string name, std::vector<std::string>& trace) : name_(std::move(name)), trace_(trace) {}
    platform::Task<HttpRequest> prepare(HttpRequest request) override {
        trace_.push_back("prepare " + name_);
        request.headers["X-Trace"] += name_;
        co_return request;
    }
    void willSend(const platform::net::URLRequest&) override { trace_.push_back("willSend " + name_); }
    platform::Task<HttpResult> process(HttpRequest, HttpResult result) override {
        trace_.push_back("process " + name_);
        co_return result;
    }

private:
    std::string name_;
    std::vector<std::string>& trace_;
};

// Turns any failure into a 299 answer.
class RescuePlugin final : public HttpClientPlugin {
public:
    platform::Task<HttpResult> process(HttpRequest, HttpResult result) override {
        if (result.isSuccess()) co_return result;
        co_return HttpResult(HttpResponse{299, {}, Data("rescued")});
    }
};

class HttpClientTests : public BackendFixture {
protected:
    HttpRequest request(const std::string& path, const HttpMethod& method = HttpMethod::get()) const {
        return HttpRequest{
            *URL::parse(server.apiURL() + path), method, {}, {}, std::nullopt, nullptr, {}, nullptr};
    }
    HttpResponse send(const std::shared_ptr<HttpClient>& client, HttpRequest r) {
        auto task = run(client->send(std::move(r)));
        return task.result();
    }
    // The error a send failed with, as an error object.
    ErrorObject failure(const std::shared_ptr<HttpClient>& client, HttpRequest r) {
        auto task = run(client->send(std::move(r)));
        try {
            task.result();
        } catch (const ErrorObject& e) {
            return e;
        }
        ADD_FAILURE() << "no error";
        return ErrorObject("none", 0);
    }
    Request lastRequest() const { return server.receivedRequests().back(); }
};

}  // namespace

TEST_F(HttpClientTests, PluginsRunInOrderAndHeadersGoOutInTheirGroups) {
    platform::Bundle::main().setInfoValue(platform::kBundleExecutableKey, "Mirevan");
    platform::Bundle::main().setInfoValue(platform::kBundleShortVersionStringKey, "3.2");
    server.handlers().on("POST", "echo", [](const Request& r) { return Response::json(201, r.body); });
    std::vector<std::string> trace;
    auto builder = HttpClient::Builder::make();
    builder->add(std::make_shared<TracePlugin>("A", trace)).add(std::make_shared<TracePlugin>("B", trace));
    auto client = builder->build();
    builder->add(std::make_shared<TracePlugin>("late", trace));

    auto r = request("echo?dropped=1", HttpMethod::post());
    r.queryParameters = {{"q", "a b"}};
    r.headers = {{"User-Agent", "Mine"}, {"Content-Type", "text/plain"}};
    r.body =
        std::make_shared<DataBody>(HttpHeaders{{"Content-Type", "application/json"}}, Data(R"({"x":1})"));
    const auto response = send(client, r);

    EXPECT_EQ(response.statusCode, 201);
    EXPECT_EQ(response.data.toString(), R"({"x":1})");
    EXPECT_EQ(trace, (std::vector<std::string>{"prepare A", "prepare B", "willSend A", "willSend B",
                                               "process A", "process B"}));
    const auto seen = lastRequest();
    EXPECT_EQ(seen.query, "q=a%20b");
    EXPECT_EQ(seen.header("X-Trace"), "AB");
    EXPECT_EQ(seen.header("User-Agent"), "Mirevan/3.2,Mine");
    EXPECT_EQ(seen.header("Content-Type"), "text/plain,application/json");
}

TEST_F(HttpClientTests, WithoutQueryParametersTheURLsOwnQueryStays) {
    server.handlers().on("GET", "q", [](const Request&) { return Response::empty(204); });
    auto client = HttpClient::Builder::make()->build();
    send(client, request("q?own=1"));
    EXPECT_EQ(lastRequest().query, "own=1");
}

TEST_F(HttpClientTests, AStubRunsEveryPluginStepAndStillMakesTheSession) {
    std::vector<std::string> trace;
    auto made = std::make_shared<HttpClient>(
        std::vector<HttpClientPluginPtr>{std::make_shared<TracePlugin>("A", trace)});
    auto r = request("never");
    r.stubExecutor =
        std::make_shared<StubExecutor>(StubExecutor().withStatusCode(418).withData(Data("tea")).withDelay(2));
    auto task = made->send(r);
    task.start(platform::DispatchQueue::main());
    clock->advance(2);
    ASSERT_TRUE(waitFor([&] { return task.isDone(); }));
    const auto response = task.result();
    EXPECT_EQ(response.statusCode, 418);
    EXPECT_EQ(response.data.toString(), "tea");
    EXPECT_EQ(trace, (std::vector<std::string>{"prepare A", "willSend A", "process A"}));
    EXPECT_EQ(made->sessionCount(), 1u);
    EXPECT_TRUE(server.receivedRequests().empty());
}

TEST_F(HttpClientTests, SessionsAreKeyedByTheWholeOptionSet) {
    auto client = std::make_shared<HttpClient>(std::vector<HttpClientPluginPtr>{});
    auto stubbed = [&](NetworkRequestOptions options) {
        auto r = request("x");
        r.options = options;
        r.stubExecutor = std::make_shared<StubExecutor>();
        send(client, r);
    };
    stubbed({});
    stubbed({});
    EXPECT_EQ(client->sessionCount(), 1u);
    stubbed(NetworkRequestOptions::waitsForConnectivity());
    stubbed(NetworkRequestOptions(4));
    EXPECT_EQ(client->sessionCount(), 3u);
}

TEST_F(HttpClientTests, ErrorsPassUnchangedWithoutPluginsAndPluginsMayRescueThem) {
    server.handlers().on("GET", "drop", [](const Request&) { return Response::drop(); });
    auto bare = std::make_shared<HttpClient>(std::vector<HttpClientPluginPtr>{});
    EXPECT_EQ(failure(bare, request("drop")).code(), URLError::networkConnectionLost);

    auto rescuing =
        std::make_shared<HttpClient>(std::vector<HttpClientPluginPtr>{std::make_shared<RescuePlugin>()});
    EXPECT_EQ(send(rescuing, request("drop")).statusCode, 299);
}

TEST_F(HttpClientTests, TimesOutOnThePlatformClock) {
    server.handlers().on("GET", "slow", [](const Request&) { return Response::stall(); });
    auto client = std::make_shared<HttpClient>(std::vector<HttpClientPluginPtr>{});
    auto r = request("slow");
    r.timeout = 5;
    auto task = client->send(r);
    task.start(platform::DispatchQueue::main());
    ASSERT_TRUE(waitFor([&] { return server.receivedRequests().size() == 1; }));
    clock->advance(5);
    ASSERT_TRUE(waitFor([&] { return task.isDone(); }));
    try {
        task.result();
        FAIL() << "no time-out";
    } catch (const ErrorObject& e) {
        EXPECT_TRUE(e.is(platform::kURLErrorDomain, URLError::timedOut));
    }
}

TEST_F(HttpClientTests, TheDefaultTimeOutIsSixtySeconds) {
    auto r = request("x");
    EXPECT_EQ(HttpClient::makeURLRequest(r).timeoutInterval, 60);
    r.timeout = 5;
    EXPECT_EQ(HttpClient::makeURLRequest(r).timeoutInterval, 5);
}

TEST_F(HttpClientTests, AStreamedMultipartFormArrivesIntactAndLeavesNoTemporaryFile) {
    std::string received;
    server.handlers().on("POST", "upload", [&received](const Request& r) {
        received = r.body;
        return Response::empty(200);
    });
    std::string large(300000, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7);
    const auto path = std::filesystem::temp_directory_path() / ("upload-" + platform::UUID().uuidString());
    std::ofstream(path, std::ios::binary) << large;
    auto form = std::make_shared<MultipartForm>(
        "BOUNDARY",
        std::vector<MultipartForm::Part>{
            MultipartForm::Part::text("caption", "hi"),
            {"photo", HttpBodyContent::file([path] { return URL::fileURL(path); }), "p.bin",
             "application/octet-stream"}},
        MultipartForm::ContentUploadType::inferredFromParts);
    auto r = request("upload", HttpMethod::post());
    r.body = form;
    const auto tmpBefore = std::distance(
        std::filesystem::directory_iterator(platform::FileManager::defaultManager().temporaryDirectory()),
        {});

    EXPECT_EQ(send(std::make_shared<HttpClient>(std::vector<HttpClientPluginPtr>{}), r).statusCode, 200);

    const std::string expected =
        "--BOUNDARY\r\nContent-Disposition: form-data; name=\"caption\"\r\n\r\nhi\r\n"
        "--BOUNDARY\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"p.bin\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\n" +
        large + "\r\n--BOUNDARY--\r\n";
    EXPECT_TRUE(received == expected)
        << "received " << received.size() << " bytes, expected " << expected.size();
    EXPECT_EQ(lastRequest().header("Content-Type"), "multipart/form-data; boundary=BOUNDARY");
    const auto tmpAfter = std::distance(
        std::filesystem::directory_iterator(platform::FileManager::defaultManager().temporaryDirectory()),
        {});
    EXPECT_EQ(tmpAfter, tmpBefore);
    std::filesystem::remove(path);
}

TEST_F(HttpClientTests, AFailingStreamProducerReachesThePluginsAndSendsNothing) {
    auto form = std::make_shared<MultipartForm>(
        "B",
        std::vector<MultipartForm::Part>{
            {"s", HttpBodyContent::stream([]() -> std::shared_ptr<platform::InputStream> {
                 throw ErrorObject::urlError(URLError::cannotOpenFile);
             }),
             std::nullopt, std::nullopt}},
        MultipartForm::ContentUploadType::forceStream);
    auto r = request("upload", HttpMethod::post());
    r.body = form;
    auto client = std::make_shared<HttpClient>(std::vector<HttpClientPluginPtr>{});
    EXPECT_EQ(failure(client, r).code(), URLError::cannotOpenFile);
    EXPECT_TRUE(server.receivedRequests().empty());
}

TEST_F(HttpClientTests, DownloadCreatesTheFolderAndReplacesAnExistingFile) {
    server.handlers().on("GET", "file", [](const Request&) { return Response::text(200, "fresh"); });
    const auto folder = std::filesystem::temp_directory_path() / ("dl-" + platform::UUID().uuidString());
    const auto target = folder / "sub" / "f.txt";
    auto client = std::make_shared<HttpClient>(std::vector<HttpClientPluginPtr>{});

    auto first = run(client->download(request("file"), URL::fileURL(target)));
    EXPECT_TRUE(first.result().data.empty());
    std::ofstream(target) << "stale";
    run(client->download(request("file"), URL::fileURL(target))).result();

    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "fresh");
    std::filesystem::remove_all(folder);
}
