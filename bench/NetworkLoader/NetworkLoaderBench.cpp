// The store front's answer with 100 tiles: decoded into its record by NetworkParser::parseJSON from
// the tree the transport already made, next to a raw parse of the same bytes into that tree, and the
// whole way from bytes to record. The goal is parseJSON at no less than half the raw parse's speed.
#include <Mirevan/Model/DTO/StoreFrontDataDTO.h>
#include <Mirevan/Networking/NetworkLoader/NetworkParser.h>

#include <Backend/WireSamples.h>
#include <Core/JSONDecoder.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

using namespace mirevan;

namespace {

// The sample's tiles repeated to 100, each with its own id.
const std::string& storeFrontText() {
    static const std::string text = [] {
        nlohmann::json answer = backend::wireSample("StoreFrontDataDTO");
        const nlohmann::json tiles = answer["store_front_items"];
        answer["store_front_items"] = nlohmann::json::array();
        for (int i = 0; i < 100; ++i) {
            nlohmann::json tile = tiles[static_cast<std::size_t>(i) % tiles.size()];
            tile["store_item_id"] = "item_" + std::to_string(i);
            tile["flat_item_index"] = i;
            answer["store_front_items"].push_back(std::move(tile));
        }
        return answer.dump();
    }();
    return text;
}

void rawParse(benchmark::State& state) {
    const std::string& text = storeFrontText();
    for (auto _ : state) {
        auto document = platform::JSONDocument::parse(text);
        benchmark::DoNotOptimize(document.root());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void parseJSONFromTree(benchmark::State& state) {
    const std::string& text = storeFrontText();
    const QZResponseObject answer =
        std::make_shared<const platform::JSONDocument>(platform::JSONDocument::parse(text));
    for (auto _ : state) {
        auto record = NetworkParser::parseJSON<StoreFrontDataDTO>(answer);
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void bytesToRecord(benchmark::State& state) {
    const std::string& text = storeFrontText();
    for (auto _ : state) {
        const QZResponseObject answer =
            std::make_shared<const platform::JSONDocument>(platform::JSONDocument::parse(text));
        auto record = NetworkParser::parseJSON<StoreFrontDataDTO>(answer);
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(rawParse);
BENCHMARK(parseJSONFromTree);
BENCHMARK(bytesToRecord);
