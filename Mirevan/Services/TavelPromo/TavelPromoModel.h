#pragma once

#include <Core/Date.h>

#include <optional>
#include <string>

namespace mirevan {

struct TavelPromoModel {
    std::string code;
    std::optional<platform::Date> expirationDate;

    friend bool operator==(const TavelPromoModel&, const TavelPromoModel&) = default;
};

}  // namespace mirevan
