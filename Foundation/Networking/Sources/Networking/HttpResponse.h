#pragma once

#include <Networking/HttpHeaderKey.h>

#include <Core/Data.h>

#include <cstdint>

namespace mirevan {

struct HttpResponse {
    std::int64_t statusCode = 0;
    HttpHeaders headers;
    // Empty for downloads and bodiless answers.
    platform::Data data;
};

}  // namespace mirevan
