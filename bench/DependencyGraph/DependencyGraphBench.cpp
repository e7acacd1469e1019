// One login's graph, as the root coordinator builds it: the session component, its coordinator
// component with the coordinator and its setup (injector components, daemons holder), the main
// scene's component with its coordinator, and a first read of each session service. The services
// the object layer owns are made once, before anything is measured, as the app makes them at
// launch; nothing connects. Measured: p50 and p99 of one login's graph. Runs on the real clock.
#include <Mirevan/DependencyGraph/AppComponent.h>
#include <Mirevan/DependencyGraph/AppCoordinatorComponent.h>
#include <Mirevan/DependencyGraph/MainSceneCoordinatorComponent.h>
#include <Mirevan/DependencyGraph/SessionComponent.h>
#include <Mirevan/DependencyGraph/SessionCoordinatorComponent.h>
#include <Mirevan/GeneralEntities/Routing/QZRouter.h>
#include <Mirevan/Services/DatabaseStorage/DatabaseStorage.h>
#include <Mirevan/Services/FirstMeet/FirstMeetMaintenanceService.h>
#include <Mirevan/Tests/MessageRoadServices.h>

#include <Runtime/RunLoop.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <typeindex>
#include <vector>

using namespace mirevan;

namespace {

platform::Task<void> nothingToPrepare() {
    co_return;
}

class Graph {
public:
    Graph()
        : services_({[] { return platform::URL::parse("wss://127.0.0.1:9/v17"); },
                     [] { return *platform::URL::parse("https://127.0.0.1:9/api/mobile/1.5/"); }}) {
        bind(services_.identity);
        bind(services_.session);
        bind(services_.settings);
        bind(services_.httpClient);
        bind(services_.socketClient);
        bind(services_.persistence);
        bind(services_.storage);
        bind(services_.syncService);
        bind(services_.postman);
        bind(services_.botOperations);
        bind(std::make_shared<FirstMeetMaintenanceService>(services_.socketClient, services_.storage));
        bind(QZRouter::shared());
        bind(std::make_shared<Database::Storage>());
        app_ = std::make_shared<AppComponent>(injector_);
        appCoordinator_ = std::make_shared<AppCoordinatorComponent>(app_);
        // The root's own services exist from launch on.
        app_->usersInteractor();
        app_->featureAvailabilityService();
    }

    // One login's graph; it is let go with everything it made at the end of the call.
    void login() {
        auto session = appCoordinator_->makeSessionComponent({"42", UserAuthInfo::Source::stored});
        auto coordinatorComponent = session->makeSessionCoordinatorComponent();
        auto coordinator = coordinatorComponent->makeCoordinator(nothingToPrepare, [] {});
        auto mainScene = coordinatorComponent->makeMainSceneCoordinator({"42", "bot", "chat"});
        benchmark::DoNotOptimize(session->apiClient());
        benchmark::DoNotOptimize(session->personalSecureStorage());
        benchmark::DoNotOptimize(session->personalDefaultsStorageNew());
        benchmark::DoNotOptimize(session->personalDefaultsStorage());
        benchmark::DoNotOptimize(session->databaseStorage());
        benchmark::DoNotOptimize(session->persistenceService());
        benchmark::DoNotOptimize(session->entityStorageService());
        benchmark::DoNotOptimize(session->syncService());
        benchmark::DoNotOptimize(session->postmanService());
        benchmark::DoNotOptimize(session->botOperationService());
        benchmark::DoNotOptimize(session->sessionRouter());
        benchmark::DoNotOptimize(session->featureStateService());
        benchmark::DoNotOptimize(session->meetMirevanService());
        benchmark::DoNotOptimize(session->topicsService());
        benchmark::DoNotOptimize(mainScene);
    }

private:
    template <class T>
    void bind(std::shared_ptr<T> instance) {
        injector_->bindSingleton(std::type_index(typeid(T)),
                                 [instance] { return std::shared_ptr<void>(instance); });
    }

    MessageRoadServices services_;
    std::shared_ptr<QZObjectInjector> injector_ = std::make_shared<QZObjectInjector>();
    std::shared_ptr<AppComponent> app_;
    std::shared_ptr<AppCoordinatorComponent> appCoordinator_;
};

void BM_OneLoginsGraph(benchmark::State& state) {
    Graph graph;
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        graph.login();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        micros.push_back(elapsed.count() * 1e6);
        platform::RunLoop::main()->runUntilIdle();
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

}  // namespace

BENCHMARK(BM_OneLoginsGraph)->UseManualTime()->Unit(benchmark::kMicrosecond);
