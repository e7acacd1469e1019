#pragma once

#include <Mirevan/Services/TavelPromo/TavelPromoModel.h>

#include <Runtime/Actor.h>
#include <Runtime/Task.h>

#include <memory>
#include <optional>

namespace mirevan {

class ApiClientProtocol;

// Loads the promo of the maker's other app once and keeps it for the repository's life. A failed
// load passes its error on and keeps nothing, so the next load asks again.
class TavelPromoRepository final : public platform::Actor,
                                   public std::enable_shared_from_this<TavelPromoRepository> {
public:
    explicit TavelPromoRepository(std::shared_ptr<ApiClientProtocol> apiClient);

    platform::Task<TavelPromoModel> load();

private:
    std::shared_ptr<ApiClientProtocol> apiClient_;
    std::optional<TavelPromoModel> cached_;
};

}  // namespace mirevan
