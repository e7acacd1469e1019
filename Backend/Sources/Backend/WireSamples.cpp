#include "Backend/WireSamples.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>

namespace mirevan::backend {

std::filesystem::path wireSamplesFolder() {
    return MIREVAN_WIRE_SAMPLES_DIR;
}

const nlohmann::json& wireSample(std::string_view record) {
    // Parsed once each; the map's nodes stay put, so the references handed out stay valid.
    static std::mutex mutex;
    static std::map<std::string, nlohmann::json, std::less<>> samples;
    std::lock_guard lock(mutex);
    if (const auto found = samples.find(record); found != samples.end()) return found->second;

    const auto path = wireSamplesFolder() / (std::string(record) + ".json");
    std::ifstream file(path);
    if (!file) throw std::runtime_error("no wire sample " + path.string());
    std::stringstream text;
    text << file.rdbuf();
    auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded()) throw std::runtime_error("the wire sample " + path.string() + " is not JSON");
    return samples.emplace(std::string(record), std::move(parsed)).first->second;
}

nlohmann::json wireSampleWith(std::string_view record, const nlohmann::json& values) {
    auto sample = wireSample(record);
    sample.update(values);
    return sample;
}

}  // namespace mirevan::backend
