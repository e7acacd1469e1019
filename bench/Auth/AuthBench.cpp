// E-mail sign-in on loopback TLS, from the first request to the session started again: the
// auth-type lookup, the password sign-in (an argon2id check at the interactive cost on the
// backend), the wipe of the previous user, the credentials stored and the session's handshake,
// bot, profile and chat. Beside it the argon2id check alone, which is most of a sign-in by design:
// what the road adds is the difference of the two p50s. And the build of a whole sign-up form.
// Runs on the real clock.
#include <Mirevan/GeneralEntities/Auth/AuthOperationsService.h>
#include <Mirevan/GeneralEntities/Auth/EmailAuthProvider.h>
#include <Mirevan/Services/UserOperations/QZUserOperationsService.h>
#include <Mirevan/Tests/MessageRoadServices.h>

#include <BackendTesting/TestServiceKeys.h>

#include <Backend/ChatBackend.h>
#include <Backend/PasswordHash.h>
#include <Backend/Server.h>
#include <MirevanApi/ApiClientFactory.h>
#include <Runtime/Clock.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/RunLoop.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace mirevan;

namespace {

constexpr double kTimeLimit = 30;
constexpr const char* kPassword = "a password of some length";

void reportPercentiles(benchmark::State& state, std::vector<double>& millis) {
    std::sort(millis.begin(), millis.end());
    state.counters["p50_ms"] = millis[millis.size() / 2];
    state.counters["p99_ms"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)];
}

// The local backend (interactive argon2id cost) with one password account, and the auth operations
// over the app's services wired as the app wires them. The app is active: a stored user connects.
class SignInRoad {
public:
    SignInRoad() : chat_(server_, options()) {
        TestServiceKeys::install();
        server_.start();
        setenv("MIREVAN_EXTRA_CA", server_.caFile().c_str(), 1);
        chat_.setPassword(chat_.addUser("Alex", "alex@example.org").userId, kPassword);
        services_.emplace(
            MessageRoadServices::Endpoints{[this] { return platform::URL::parse(server_.webSocketURL()); },
                                           [this] { return *platform::URL::parse(server_.apiURL()); }});
        env_.emplace("127.0.0.1:" + std::to_string(server_.port()));
        factory_.emplace(*env_, "device-1");
        AuthOperationsService::Dependencies dependencies;
        dependencies.apiClient = factory_->makeUnauthorizedClient();
        dependencies.userOperations = std::make_shared<QZUserOperationsService>(
            services_->httpClient, services_->storage, services_->persistence, services_->session,
            services_->identity);
        dependencies.sessionService = services_->session;
        dependencies.identityService = services_->identity;
        dependencies.facts = {};
        operations_ = std::make_shared<AuthOperationsService>(dependencies);
        platform::NotificationCenter::defaultCenter().post(
            std::string(kQZApplicationDidBecomeActiveNotification));
    }
    ~SignInRoad() {
        services_->identity->deleteUser();
        services_->socketClient->disconnect();
        platform::RunLoop::main()->runUntilIdle();
        operations_.reset();
        services_.reset();
        unsetenv("MIREVAN_EXTRA_CA");
    }

    void signIn() {
        auto task = operations_->signIn(std::make_shared<EmailAuthProvider>(
            EmailAuthCreds{"alex@example.org", kPassword}, AuthClientFacts{}));
        task.start(platform::DispatchQueue::main());
        if (!platform::RunLoop::main()->runUntil([&] { return task.isDone(); }, kTimeLimit))
            throw std::runtime_error("timed out: the sign-in");
        task.result();
        if (services_->session->state() != QZSessionState::started) throw std::runtime_error("no session");
    }

private:
    static backend::ChatBackendOptions options() {
        auto options = TestServiceKeys::backendOptions();
        options.passwordCost = backend::PasswordCost::interactive();
        options.authLimits.lookups = {1000, 60};  // one device signs in again and again
        return options;
    }

    backend::Server server_;
    backend::ChatBackend chat_;
    std::optional<MessageRoadServices> services_;
    std::optional<MirevanApiEnvironment> env_;
    std::optional<ApiClientFactory> factory_;
    std::shared_ptr<AuthOperationsService> operations_;
};

// One e-mail sign-in after another, each to the session started again.
void BM_EmailSignInToSessionStarted(benchmark::State& state) {
    SignInRoad road;
    road.signIn();  // the first pays for the connections' warm-up
    const auto clock = platform::Clock::shared();
    std::vector<double> millis;
    for (auto _ : state) {
        const double start = clock->uptime();
        road.signIn();
        const double elapsed = clock->uptime() - start;
        state.SetIterationTime(elapsed);
        millis.push_back(elapsed * 1e3);
    }
    reportPercentiles(state, millis);
}

// The backend's password check alone, at the same cost.
void BM_Argon2idCheck(benchmark::State& state) {
    const std::string hash = backend::hashPassword(kPassword, backend::PasswordCost::interactive());
    const auto clock = platform::Clock::shared();
    std::vector<double> millis;
    for (auto _ : state) {
        const double start = clock->uptime();
        benchmark::DoNotOptimize(backend::passwordMatches(hash, kPassword));
        const double elapsed = clock->uptime() - start;
        state.SetIterationTime(elapsed);
        millis.push_back(elapsed * 1e3);
    }
    reportPercentiles(state, millis);
}

// A whole sign-up form as the sign-up sends it: the record with every device fact, its parts and
// the form's bytes.
void BM_SignUpFormBuild(benchmark::State& state) {
    AuthApi::SignUpRequestData data;
    data.userFirstName = "Sam";
    data.pronoun = "they";
    data.mirevanName = "Mirevan";
    data.mirevanGender = "non-binary";
    data.avatar =
        AuthApi::SignUpRequestData::AvatarInfo{AuthOperationsService::kDefaultAvatarId, "3d", std::nullopt};
    data.capabilities = std::vector<std::string>{"chat_suggestions", "voice_messages", "memory", "quests"};
    data.unityBundleVersion = 42;
    data.clientLocale = "en-US";
    data.advertisingIDs = {{"idfv", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
                           {"idfa", "00000000-0000-0000-0000-000000000000"}};
    for (auto _ : state) {
        const AuthApi::PasswordSignUp request("sam@example.org", kPassword, data);
        const auto body = request.body();
        benchmark::DoNotOptimize(body->content().asData()->produce());
    }
}

}  // namespace

BENCHMARK(BM_EmailSignInToSessionStarted)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Argon2idCheck)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignUpFormBuild)->Unit(benchmark::kMicrosecond);
