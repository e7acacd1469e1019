#pragma once

#include <MirevanApi/MirevanApiRequest.h>

#include <Core/Date.h>

#include <optional>
#include <string>

namespace mirevan {

// The user's promo code for the maker's other app.
struct TavelPromoApi {
    struct PromoDTO {
        std::string code;
        std::optional<platform::Date> expirationDate;

        template <class Coder>
        void coding(Coder& c) {
            c("tavel_code", code);
            c("expiry_date", expirationDate);
        }
    };

    struct GetPromo final : MirevanApiRequest<PromoDTO> {
        std::string path() const override { return "personal_bot/tavel_code"; }
    };
};

}  // namespace mirevan
