#include <BackendTesting/BackendFixture.h>

#include <Networking/ApiClient.h>
#include <Networking/HttpClient.h>
#include <Networking/NetworkRetryConditions.h>

#include <Core/ErrorObject.h>

#include <atomic>

using namespace mirevan;
using mirevan::backend::Request;
using mirevan::backend::Response;
using platform::Data;
using platform::ErrorObject;

namespace {

struct Item {
    std::string name;
    template <class C>
    void coding(C& c) {
        c("name", name);
    }
};

struct Env final : ApiEnvironment {
    std::string hostName;
    std::string prefix = "/api/mobile/1.5/";
    std::string scheme() const override { return "https"; }
    std::string host() const override { return hostName; }
    std::string path(const ApiRequestBase& r) const override { return prefix + r.path(); }
};

template <class R>
struct Get : ApiRequest<R> {
    std::string target;
    explicit Get(std::string t) : target(std::move(t)) {}
    std::string path() const override { return target; }
    std::map<std::string, std::string> queryParameters() const override { return {{"page", "2"}}; }
    std::shared_ptr<const ResponseValidator> responseValidator() const override {
        return std::make_shared<StatusCodeValidator>();
    }
    std::shared_ptr<const DataDecoder<R>> responseDecoder() const override {
        return std::make_shared<JSONDataDecoder<R>>();
    }
};

// Counts the requests that reach the HTTP client's plugins.
class CountingPlugin final : public HttpClientPlugin {
public:
    int prepared = 0;
    std::atomic<int> processed = 0;
    platform::Task<HttpRequest> prepare(HttpRequest request) override {
        ++prepared;
        co_return request;
    }
    platform::Task<HttpResult> process(HttpRequest, HttpResult result) override {
        ++processed;
        co_return result;
    }
};

class ApiClientTests : public BackendFixture {
protected:
    std::shared_ptr<Env> env = [this] {
        auto e = std::make_shared<Env>();
        e->hostName = "127.0.0.1:" + std::to_string(server.port());
        return e;
    }();
    std::shared_ptr<CountingPlugin> counter = std::make_shared<CountingPlugin>();
    std::shared_ptr<ApiClient> client = std::make_shared<ApiClient>(
        env, std::make_shared<HttpClient>(std::vector<HttpClientPluginPtr>{counter}));
};

}  // namespace

TEST_F(ApiClientTests, DecodesTheAnswerOfTheVersionedPath) {
    server.handlers().on("GET", "items/one",
                         [](const Request&) { return Response::json(200, R"({"name":"Ann"})"); });
    auto item = run(client->send(Get<Item>("items/one"))).result();
    EXPECT_EQ(item.name, "Ann");
    EXPECT_EQ(server.receivedRequests().back().target, "/api/mobile/1.5/items/one?page=2");
}

TEST_F(ApiClientTests, EmptyResponseIsNeverDecoded) {
    server.handlers().on("GET", "gone", [](const Request&) { return Response::text(200, "not json"); });
    server.handlers().on("GET", "blank", [](const Request&) { return Response::empty(204); });
    EXPECT_NO_THROW(run(client->send(Get<EmptyResponse>("gone"))).result());
    EXPECT_NO_THROW(run(client->send(Get<EmptyResponse>("blank"))).result());
}

TEST_F(ApiClientTests, APathWithoutLeadingSlashFailsWithBadURLBeforeAnyPlugin) {
    env->prefix = "api/";
    try {
        run(client->send(Get<Item>("x"))).result();
        FAIL();
    } catch (const ErrorObject& e) {
        EXPECT_EQ(e.code(), platform::URLError::badURL);
    }
    EXPECT_EQ(counter->prepared, 0);
}

TEST_F(ApiClientTests, WithOptionsKeepsEverythingElseOfTheWrappedRequest) {
    Get<Item> original("items/one");
    auto wrapped = withOptions(original, NetworkRequestOptions::waitsForConnectivity());
    auto http = client->makeHttpRequest(wrapped);
    EXPECT_EQ(http.options, NetworkRequestOptions::waitsForConnectivity());
    EXPECT_EQ(http.url.absoluteString(), "https://" + env->hostName + "/api/mobile/1.5/items/one");
    EXPECT_EQ(http.queryParameters, original.queryParameters());
    auto stubbed = withStub(original, StubExecutor().withData(Data(R"({"name":"Stub"})")));
    EXPECT_EQ(run(client->send(stubbed)).result().name, "Stub");
}

TEST_F(ApiClientTests, RetryingSendRetriesServerErrorsWithBackOffOnTheClock) {
    int calls = 0;
    server.handlers().on("GET", "flaky", [&calls](const Request&) {
        return ++calls < 3 ? Response::json(503, "{}") : Response::json(200, R"({"name":"ok"})");
    });
    auto task =
        client->send(Get<Item>("flaky"), RetryTask::Strategy{5, std::make_shared<ConstantBackoff>(10)},
                     networkDefaultRetryCondition());
    task.start(platform::DispatchQueue::main());
    ASSERT_TRUE(waitFor([&] { return counter->processed == 1; }));
    clock->settle();
    clock->advance(9.9);
    EXPECT_EQ(calls, 1);
    clock->advance(0.1);
    ASSERT_TRUE(waitFor([&] { return counter->processed == 2; }));
    EXPECT_EQ(calls, 2);
    clock->settle();
    clock->advance(10);
    ASSERT_TRUE(waitFor([&] { return task.isDone(); }));
    EXPECT_EQ(task.result().name, "ok");
    EXPECT_EQ(calls, 3);
}

TEST_F(ApiClientTests, ADecodingFailureIsOfferedToTheRetryCondition) {
    server.handlers().on("GET", "bad", [](const Request&) { return Response::json(200, "[]"); });
    int asked = 0;
    auto condition =
        std::make_shared<BlockRetryCondition>([&asked](const std::exception_ptr&) { return ++asked < 2; });
    auto task = client->send(Get<Item>("bad"), RetryTask::Strategy{3, std::make_shared<ConstantBackoff>(0)},
                             condition);
    task = run(std::move(task));
    EXPECT_THROW(task.result(), platform::DecodingError);
    EXPECT_EQ(asked, 2);
}
