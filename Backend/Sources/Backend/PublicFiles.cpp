#include "Backend/PublicFiles.h"
#include "Backend/Answers.h"

#include <fstream>
#include <iterator>
#include <map>
#include <optional>

namespace mirevan::backend {

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

fs::path PublicFiles::folder() {
    return MIREVAN_PUBLIC_FILES_DIR;
}

std::string PublicFiles::contentType(const fs::path& file) {
    static const std::map<std::string, std::string> types{
        {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},     {".png", "image/png"},  {".webp", "image/webp"},
        {".gif", "image/gif"},  {".zip", "application/zip"}, {".txt", "text/plain"}, {".wav", "audio/wav"}};
    auto found = types.find(file.extension().string());
    return found == types.end() ? "application/octet-stream" : found->second;
}

void PublicFiles::serve(HandlerTable& handlers, const std::string& name, std::string body,
                        std::string contentType) {
    handlers.on("GET", "/public/" + name,
                [body = std::move(body), contentType = std::move(contentType)](const Request&) {
                    Response response = Response::empty(200);
                    response.body = body;
                    response.header("Content-Type", contentType);
                    return response;
                });
}

void PublicFiles::install(HandlerTable& handlers) {
    std::map<std::string, fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder())) {
        if (!entry.is_regular_file()) continue;
        const auto name = entry.path().filename().string();
        files[name] = entry.path();
        serve(handlers, name, readFile(entry.path()), contentType(entry.path()));
    }
    handlers.on("GET", "images", [files](const Request& request) {
        const auto url = queryItem(request, "image_url");
        const auto at = url ? url->find("/public/") : std::string::npos;
        if (at == std::string::npos) return Response::json(404, R"({"error":"not_found"})");
        std::string name = url->substr(at + 8);
        name = name.substr(0, name.find_first_of("?#"));
        auto found = files.find(name);
        if (found == files.end()) return Response::json(404, R"({"error":"not_found"})");
        Response response = Response::empty(200);
        response.body = readFile(found->second);
        response.header("Content-Type", contentType(found->second));
        return response;
    });
}

}  // namespace mirevan::backend
