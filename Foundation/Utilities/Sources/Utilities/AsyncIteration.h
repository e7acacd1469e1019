#pragma once

#include <Runtime/Task.h>

#include <functional>
#include <memory>
#include <vector>

namespace mirevan {

// Awaits the transform of one element after another; the first failure stops the iteration.
template <class R, class E>
platform::Task<std::vector<R>> asyncMap(std::vector<E> elements,
                                        std::function<platform::Task<R>(E)> transform) {
    std::vector<R> results;
    results.reserve(elements.size());
    for (auto& element : elements) results.push_back(co_await transform(std::move(element)));
    co_return results;
}

template <class E>
platform::Task<void> asyncForEach(std::vector<E> elements, std::function<platform::Task<void>(E)> body) {
    for (auto& element : elements) co_await body(std::move(element));
}

namespace async_iteration_detail {

template <class R, class E>
platform::Task<R> apply(std::shared_ptr<const std::function<platform::Task<R>(E)>> transform, E element) {
    co_return co_await (*transform)(std::move(element));
}

template <class E>
platform::Task<bool> runBody(std::function<platform::Task<void>(E)> body, E element) {
    co_await body(std::move(element));
    co_return true;
}

}  // namespace async_iteration_detail

// Starts one task per element, then collects the results in element order. The error reported is
// that of the first failing element in element order; the other tasks run on to their end.
template <class R, class E>
platform::Task<std::vector<R>> concurrentMap(std::vector<E> elements,
                                             std::function<platform::Task<R>(E)> transform) {
    auto shared = std::make_shared<const std::function<platform::Task<R>(E)>>(std::move(transform));
    std::vector<platform::Task<R>> tasks;
    tasks.reserve(elements.size());
    for (auto& element : elements) {
        tasks.push_back(async_iteration_detail::apply<R, E>(shared, std::move(element)));
        tasks.back().start();
    }
    std::vector<R> results;
    results.reserve(tasks.size());
    for (auto& task : tasks) results.push_back(co_await task);
    co_return results;
}

template <class E>
platform::Task<void> concurrentForEach(std::vector<E> elements, std::function<platform::Task<void>(E)> body) {
    std::function<platform::Task<bool>(E)> asMap = [body = std::move(body)](E element) {
        return async_iteration_detail::runBody<E>(body, std::move(element));
    };
    co_await concurrentMap<bool, E>(std::move(elements), std::move(asMap));
}

}  // namespace mirevan
