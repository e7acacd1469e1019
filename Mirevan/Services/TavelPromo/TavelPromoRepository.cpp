#include <Mirevan/Services/TavelPromo/TavelPromoRepository.h>

#include <Mirevan/Services/TavelPromo/TavelPromoApi.h>

#include <Networking/ApiClientProtocol.h>

namespace mirevan {

TavelPromoRepository::TavelPromoRepository(std::shared_ptr<ApiClientProtocol> apiClient)
    : apiClient_(std::move(apiClient)) {}

platform::Task<TavelPromoModel> TavelPromoRepository::load() {
    auto self = shared_from_this();
    co_await isolated();
    if (cached_) co_return *cached_;
    TavelPromoApi::PromoDTO dto = co_await apiClient_->send(TavelPromoApi::GetPromo{});
    co_await isolated();
    cached_ = TavelPromoModel{std::move(dto.code), dto.expirationDate};
    co_return *cached_;
}

}  // namespace mirevan
