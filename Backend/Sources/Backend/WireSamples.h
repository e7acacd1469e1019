#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string_view>

namespace mirevan::backend {

// The wire samples: one realistic server JSON file per record of the wire, named after the record's
// type ("QZBotEntity", "MediaApi.MusicTrackDTO"). The app's mapping tests decode and re-encode them,
// and this backend answers with them, so the test double and the client read the same shapes.

// The folder that holds them.
std::filesystem::path wireSamplesFolder();

// The sample of `record`, parsed; throws std::runtime_error when there is none or it is not JSON.
// Safe from any thread.
const nlohmann::json& wireSample(std::string_view record);

// The sample of `record` with the members of the object `values` replaced or added: an answer in
// the sample's shape with one user's own values.
nlohmann::json wireSampleWith(std::string_view record, const nlohmann::json& values);

}  // namespace mirevan::backend
