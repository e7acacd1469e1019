#include <Security/Keychain.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

using namespace platform::security;

namespace {

// A service holding `items` small items, as the app's keychain does, in a temporary folder.
class BenchKeychain {
public:
    explicit BenchKeychain(int items) {
        std::string pattern = (std::filesystem::temp_directory_path() / "keychain-bench-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        keychain_ = std::make_unique<Keychain>(
            "app.secure", std::make_shared<KeychainStore>(KeychainLocation::inSandbox(root_ / "sandbox")));
        for (int i = 0; i < items; ++i) keychain_->set(std::string(200, 'v'), "item" + std::to_string(i));
    }
    ~BenchKeychain() { std::filesystem::remove_all(root_); }
    Keychain& operator*() { return *keychain_; }

private:
    std::filesystem::path root_;
    std::unique_ptr<Keychain> keychain_;
};

void BM_KeychainRead(benchmark::State& state) {
    BenchKeychain keychain(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize((*keychain).data("item0"));
}
BENCHMARK(BM_KeychainRead)->Arg(3)->Arg(50);

void BM_KeychainWrite(benchmark::State& state) {
    BenchKeychain keychain(static_cast<int>(state.range(0)));
    for (auto _ : state) (*keychain).set("new-token-value", "item0");
}
BENCHMARK(BM_KeychainWrite)->Arg(3)->Arg(50);

}  // namespace
