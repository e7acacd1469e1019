#include <Graphics/Internal/FontRegistry.h>

#include <fontconfig/fontconfig.h>
// After fontconfig.h, whose declarations it uses.
#include <fontconfig/fcfreetype.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform::gfx::internal {

namespace {

// Lookups and registrations are serialised here: fontconfig's application font set is not safe to
// read while a file is being added to it. Answers are kept until the next registration (installed
// fonts do not change during a run).
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::optional<FontFace>, std::less<>> answers;
    std::atomic<unsigned> generation{0};
};

Registry& registry() {
    static Registry instance;
    return instance;
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};

std::optional<std::string> stringValue(const FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(value));
}

FontWeight weightOf(const FcPattern* pattern) {
    double weight = 0;
    if (FcPatternGetDouble(pattern, FC_WEIGHT, 0, &weight) != FcResultMatch) return FontWeight::regular;
    double css = std::round(FcWeightToOpenTypeDouble(weight) / 100) * 100;
    return static_cast<FontWeight>(int(std::clamp(css, 100.0, 900.0)));
}

std::optional<FontFace> faceOf(const FcPattern* pattern) {
    auto postScriptName = stringValue(pattern, FC_POSTSCRIPT_NAME);
    auto family = stringValue(pattern, FC_FAMILY);
    if (!postScriptName || !family) return std::nullopt;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
    return FontFace{*postScriptName, *family, weightOf(pattern), slant != FC_SLANT_ROMAN};
}

std::optional<FontFace> byPostScriptName(FcConfig* config, const std::string& name) {
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(name.c_str()));
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_POSTSCRIPT_NAME, FC_FAMILY, FC_WEIGHT, FC_SLANT, nullptr));
    std::unique_ptr<FcFontSet, FontSetDeleter> found(FcFontList(config, pattern.get(), objects.get()));
    if (!found) return std::nullopt;
    // fontconfig compares names loosely when listing; the platform's names are exact.
    for (int i = 0; i < found->nfont; ++i) {
        auto face = faceOf(found->fonts[i]);
        if (face && face->postScriptName == name) return face;
    }
    return std::nullopt;
}

std::optional<FontFace> byRegisteredFileName(FcConfig* config, std::string_view name) {
    FcFontSet* registered = FcConfigGetFonts(config, FcSetApplication);
    if (!registered) return std::nullopt;
    std::map<std::string, int> facesPerFile;
    for (int i = 0; i < registered->nfont; ++i)
        if (auto file = stringValue(registered->fonts[i], FC_FILE)) ++facesPerFile[*file];
    for (int i = 0; i < registered->nfont; ++i) {
        auto file = stringValue(registered->fonts[i], FC_FILE);
        if (file && facesPerFile[*file] == 1 && std::filesystem::path(*file).stem() == name)
            return faceOf(registered->fonts[i]);
    }
    return std::nullopt;
}

bool isRegistered(FcConfig* config, const std::string& path) {
    FcFontSet* registered = FcConfigGetFonts(config, FcSetApplication);
    if (!registered) return false;
    for (int i = 0; i < registered->nfont; ++i)
        if (stringValue(registered->fonts[i], FC_FILE) == path) return true;
    return false;
}

}  // namespace

std::vector<FontFace> readFaces(const std::filesystem::path& path) {
    std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontSetCreate());
    int count = 0;
    FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(path.c_str()), -1, nullptr, &count, set.get());
    std::vector<FontFace> faces;
    for (int i = 0; i < set->nfont; ++i)
        if (auto face = faceOf(set->fonts[i])) faces.push_back(std::move(*face));
    return faces;
}

std::optional<FontFace> findFace(std::string_view name) {
    if (name.empty()) return std::nullopt;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.answers.find(name); it != r.answers.end()) return it->second;
    FcConfig* config = FcConfigGetCurrent();
    std::string key(name);
    auto face = byPostScriptName(config, key);
    if (!face) face = byRegisteredFileName(config, name);
    r.answers.emplace(std::move(key), face);
    return face;
}

FontRegistrationResult registerFontFile(const std::filesystem::path& path) {
    std::error_code ec;
    std::string file = std::filesystem::weakly_canonical(path, ec).string();
    if (ec) file = path.string();
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    FcConfig* config = FcConfigGetCurrent();
    if (isRegistered(config, file)) return FontRegistrationResult::alreadyRegistered;
    if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str())))
        return FontRegistrationResult::failed;
    r.answers.clear();
    r.generation.fetch_add(1, std::memory_order_release);
    return FontRegistrationResult::registered;
}

std::unique_lock<std::mutex> lockFontList() {
    return std::unique_lock(registry().mutex);
}

unsigned fontListGeneration() {
    return registry().generation.load(std::memory_order_acquire);
}

}  // namespace platform::gfx::internal
