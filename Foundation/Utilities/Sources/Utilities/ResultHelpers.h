#pragma once

#include <Reactive/Result.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace mirevan {

template <class T, class E>
bool isFailure(const platform::Result<T, E>& result) {
    return !result.isSuccess();
}

template <class T, class E>
std::optional<T> successValue(const platform::Result<T, E>& result) {
    return result.isSuccess() ? std::optional<T>(result.value()) : std::nullopt;
}

template <class T, class E>
std::optional<E> failureError(const platform::Result<T, E>& result) {
    return result.isSuccess() ? std::nullopt : std::optional<E>(result.error());
}

namespace result_detail {
template <class E>
std::exception_ptr asException(const E& error) {
    if constexpr (std::is_same_v<E, std::exception_ptr>) {
        return error;
    } else {
        return std::make_exception_ptr(error);
    }
}
}  // namespace result_detail

// A success of the transformed value, or the same failure held as a general error.
template <class T, class E, class F, class U = std::invoke_result_t<F&, const T&>>
platform::Result<U, std::exception_ptr> mapErasingFailure(const platform::Result<T, E>& result, F transform) {
    if (!result.isSuccess())
        return platform::Result<U, std::exception_ptr>::failure(result_detail::asException(result.error()));
    return platform::Result<U, std::exception_ptr>::success(transform(result.value()));
}

// Throws the failure's error; does nothing for a success.
template <class T, class E>
void throwIfFailure(const platform::Result<T, E>& result) {
    if (!result.isSuccess()) std::rethrow_exception(result_detail::asException(result.error()));
}

}  // namespace mirevan
