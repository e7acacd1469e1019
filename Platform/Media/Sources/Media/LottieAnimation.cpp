#include <Media/LottieAnimation.h>

#include <Runtime/Diagnostics.h>

#include <rlottie.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace platform::media {

struct LottieAnimation::Player {
    std::unique_ptr<rlottie::Animation> animation;
};

namespace {

double numberAt(const nlohmann::json& document, const char* key) {
    auto it = document.find(key);
    if (it == document.end() || !it->is_number())
        throw LottieError(std::string("The animation has no number \"") + key + "\"");
    double value = it->get<double>();
    if (!std::isfinite(value))
        throw LottieError(std::string("The animation's \"") + key + "\" is not finite");
    return value;
}

// What rlottie reads without checking: the document's frame, size and layer structure.
nlohmann::json validated(std::string_view text) {
    if (text.size() > LottieAnimation::kMaxBytes) throw LottieError("The animation is larger than we take");
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text.begin(), text.end(),
                                         [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
                                             if (depth > LottieAnimation::kMaxNesting)
                                                 throw LottieError("The animation is nested too deeply");
                                             return true;
                                         });
    } catch (const nlohmann::json::exception& e) {
        throw LottieError(std::string("The animation is not JSON: ") + e.what());
    }
    if (!document.is_object()) throw LottieError("The animation is not a JSON object");
    double w = numberAt(document, "w"), h = numberAt(document, "h");
    if (w <= 0 || h <= 0 || w > LottieAnimation::kMaxCanvas || h > LottieAnimation::kMaxCanvas)
        throw LottieError("The animation's canvas size is out of range");
    double rate = numberAt(document, "fr");
    if (rate <= 0 || rate > 1000) throw LottieError("The animation's frame rate is out of range");
    double in = numberAt(document, "ip"), out = numberAt(document, "op");
    if (in < 0 || out <= in || out - in > LottieAnimation::kMaxFrames)
        throw LottieError("The animation's frame range is out of range");
    auto layers = document.find("layers");
    if (layers == document.end() || !layers->is_array()) throw LottieError("The animation has no layer list");
    for (const auto& layer : *layers)
        if (!layer.is_object() || !layer.contains("ty") || !layer["ty"].is_number_integer())
            throw LottieError("The animation has a layer without a type");
    if (auto assets = document.find("assets"); assets != document.end() && !assets->is_array())
        throw LottieError("The animation's assets are not a list");
    return document;
}

}  // namespace

LottieAnimation::~LottieAnimation() = default;

std::shared_ptr<LottieAnimation> LottieAnimation::fromData(std::string_view json) {
    auto document = validated(json);
    // Every animation is read afresh: rlottie's shared cache would hand out one model per key.
    auto animation = rlottie::Animation::loadFromData(std::string(json), std::string(), std::string(), false);
    if (!animation) throw LottieError("The animation could not be read");
    std::shared_ptr<LottieAnimation> result(new LottieAnimation());
    result->player_ = std::make_unique<Player>();
    result->player_->animation = std::move(animation);
    result->size_ = {document["w"].get<double>(), document["h"].get<double>()};
    result->frameRate_ = document["fr"].get<double>();
    result->startFrame_ = document["ip"].get<double>();
    result->endFrame_ = document["op"].get<double>();
    return result;
}

std::shared_ptr<LottieAnimation> LottieAnimation::fromData(std::span<const std::uint8_t> json) {
    return fromData(std::string_view(reinterpret_cast<const char*>(json.data()), json.size()));
}

std::shared_ptr<LottieAnimation> LottieAnimation::load(const std::filesystem::path& file) {
    std::error_code error;
    auto size = std::filesystem::file_size(file, error);
    if (error) throw LottieError("Cannot read the animation " + file.string() + ": " + error.message());
    if (size > kMaxBytes) throw LottieError("The animation " + file.string() + " is larger than we take");
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) throw LottieError("Cannot read the animation " + file.string());
    return fromData(std::string_view(text));
}

std::vector<std::filesystem::path>& LottieAnimation::searchFolders() {
    static std::vector<std::filesystem::path> folders;
    return folders;
}

std::shared_ptr<LottieAnimation> LottieAnimation::named(std::string_view name, const Bundle& bundle,
                                                        std::string_view subdirectory) {
    std::string file = std::string(name) + ".json";
    std::vector<std::filesystem::path> candidates;
    auto inBundle = bundle.resourcePath();
    if (!subdirectory.empty()) inBundle /= std::string(subdirectory);
    candidates.push_back(inBundle / file);
    for (const auto& folder : searchFolders()) candidates.push_back(folder / file);
    for (const auto& candidate : candidates) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(candidate, error)) continue;
        try {
            return load(candidate);
        } catch (const LottieError& e) {
            reportDiagnostic(DiagnosticLevel::error, e.what());
            return nullptr;
        }
    }
    return nullptr;
}

double LottieAnimation::frameAtProgress(double progress) const {
    return startFrame_ + std::clamp(progress, 0.0, 1.0) * (endFrame_ - startFrame_);
}

gfx::Image LottieAnimation::render(double frame, int pixelWidth, int pixelHeight, double scale) const {
    gfx::Image image(std::max(pixelWidth, 0), std::max(pixelHeight, 0), scale);
    if (image.isNull()) return image;
    // rlottie counts frames from the animation's first; its last drawable frame is one before "op".
    double last = std::max(0.0, endFrame_ - startFrame_ - 1);
    auto number = std::size_t(std::lround(std::clamp(frame - startFrame_, 0.0, last)));
    rlottie::Surface surface(image.mutableData(), std::size_t(pixelWidth), std::size_t(pixelHeight),
                             std::size_t(image.stride()));
    player_->animation->renderSync(number, surface, true);
    return image;
}

gfx::Image LottieAnimation::render(double frame, gfx::Size size, double scale) const {
    return render(frame, int(std::lround(size.width * scale)), int(std::lround(size.height * scale)), scale);
}

}  // namespace platform::media
