#pragma once

#include <Core/Coding.h>
#include <Core/URL.h>

#include <cstdint>
#include <string>

namespace mirevan {

struct WalletNetworkNegotiator {
    // One offer of "gem_conversions": gems paid for coins. Read only.
    struct GemConversionModel {
        static constexpr std::string_view codingTypeName = "GemConversionModel";

        std::string productId;
        std::int64_t gemsCount = 0;
        std::int64_t coinsCount = 0;
        platform::URL imageURL;

        // A URL has no empty value to start from, so the fields are read in place.
        static GemConversionModel decode(const platform::Decoder& decoder) {
            const auto c = decoder.container();
            return {c.decode<std::string>("product_id"), c.decode<std::int64_t>("gems_count"),
                    c.decode<std::int64_t>("coins_count"), c.decode<platform::URL>("product_image")};
        }
        template <class Coder>
        void coding(Coder& c) {
            c("product_id", productId);
            c("gems_count", gemsCount);
            c("coins_count", coinsCount);
            c("product_image", imageURL);
        }
    };
};

}  // namespace mirevan
