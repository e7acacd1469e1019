#pragma once

#include "Backend/HandlerTable.h"

#include <filesystem>
#include <string>

namespace mirevan::backend {

// Public files under "/public/": a JPEG photo ("photo.jpg"), an animated WebP ("spinner.webp"), a GIF
// ("blink.gif") and a zip with a sub-folder ("pack.zip": "readme.txt", "sounds/beep.wav"), from the
// backend's fixtures, with their content types. GET "images" answers the file its "image_url" query
// names, when that address points below "/public/" (the API's way to the same files).
struct PublicFiles {
    static void install(HandlerTable& handlers);
    // Serves `body` at "/public/<name>" (a test's own file).
    static void serve(HandlerTable& handlers, const std::string& name, std::string body,
                      std::string contentType);

    static std::filesystem::path folder();
    static std::string contentType(const std::filesystem::path& file);
};

}  // namespace mirevan::backend
