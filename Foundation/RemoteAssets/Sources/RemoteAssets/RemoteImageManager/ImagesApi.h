#pragma once

#include <Core/URL.h>
#include <MirevanApi/MirevanApiRequest.h>

namespace mirevan::ImagesApi {

// A remote image fetched through the authenticated API: GET "images" with the address in
// "image_url". The address goes in as it stands; the client percent-encodes query values once, so the
// backend reads back exactly this string ("%20" stays "%20", "&" stays "&").
struct GetImage final : MirevanApiRequest<EmptyResponse> {
    explicit GetImage(platform::URL url) : url(std::move(url)) {}

    std::string path() const override { return "images"; }
    std::map<std::string, std::string> queryParameters() const override {
        return {{"image_url", url.absoluteString()}};
    }

    platform::URL url;
};

}  // namespace mirevan::ImagesApi
