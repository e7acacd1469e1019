// A text through the shared L10n, beside what it costs at least: a hash-map find of the key and the
// same formatting. And the first read of a language table of the app's size (about 960 keys).

#include <CommonAssets/Bundle+CommonAssets.h>
#include <CommonAssets/Detail/LocalizedFormat.h>
#include <CommonAssets/Detail/StringTable.h>
#include <CommonAssets/L10n.h>

#include <Core/Bundle.h>

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>

namespace {

using mirevan::L10n;

void BM_AccessorNoArguments(benchmark::State& state) {
    L10n::current().appCommonBack();  // the table is read once, before timing
    for (auto _ : state) benchmark::DoNotOptimize(L10n::current().appCommonBack());
}
BENCHMARK(BM_AccessorNoArguments);

void BM_AccessorTwoArguments(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(L10n::current().appSettingsMainScreenVersionBuild("2.4.1", 1500));
}
BENCHMARK(BM_AccessorTwoArguments);

const std::unordered_map<std::string, std::string>& baselineTable() {
    static const std::unordered_map<std::string, std::string> table = {
        {"app_common_back", "Back"}, {"app_settings_main_screen_version_build", "Version %1$@ (%2$@)"}};
    return table;
}

void BM_BaselineNoArguments(benchmark::State& state) {
    const auto& table = baselineTable();
    const std::string key = "app_common_back";
    for (auto _ : state)
        benchmark::DoNotOptimize(mirevan::l10n_detail::formatLocalized(table.find(key)->second, {}));
}
BENCHMARK(BM_BaselineNoArguments);

void BM_BaselineTwoArguments(benchmark::State& state) {
    const auto& table = baselineTable();
    const std::string key = "app_settings_main_screen_version_build";
    for (auto _ : state) {
        const std::array<std::string, 2> arguments{"2.4.1", std::to_string(1500)};
        benchmark::DoNotOptimize(mirevan::l10n_detail::formatLocalized(table.find(key)->second, arguments));
    }
}
BENCHMARK(BM_BaselineTwoArguments);

void BM_FirstReadOfA960KeyTable(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / "mirevan-l10n-bench.json";
    {
        std::ofstream out(file);
        out << "{";
        for (int i = 0; i < 960; ++i)
            out << (i ? "," : "") << "\"some_screen_area_key_" << i
                << "\":\"A text of about forty characters, number " << i << "\"";
        out << "}";
    }
    for (auto _ : state) benchmark::DoNotOptimize(mirevan::l10n_detail::StringTable::read(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_FirstReadOfA960KeyTable)->Unit(benchmark::kMillisecond);

// The English table the build ships, with every key of the app.
void BM_FirstReadOfTheShippedEnglishTable(benchmark::State& state) {
    const auto file = mirevan::commonAssets().resourcePath() / "en.lproj" / "Localizable.json";
    for (auto _ : state) benchmark::DoNotOptimize(mirevan::l10n_detail::StringTable::read(file));
}
BENCHMARK(BM_FirstReadOfTheShippedEnglishTable)->Unit(benchmark::kMillisecond);

}  // namespace
