#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace mirevan {

// Builds a list from the statements of a block: single elements, sections that may be absent and
// loops, in source order:
//
//     auto parts = ArrayBuilder<Part>::buildBlock(
//         ArrayBuilder<Part>::buildExpression(header),
//         ArrayBuilder<Part>::buildOptional(hasImage ? std::optional(imageParts()) : std::nullopt),
//         ArrayBuilder<Part>::buildArray(fileParts));
template <class T>
struct ArrayBuilder {
    static std::vector<T> buildExpression(T element) {
        std::vector<T> list;
        list.push_back(std::move(element));
        return list;
    }

    static std::vector<T> buildPartialBlock(std::vector<T> accumulated, std::vector<T> next) {
        accumulated.insert(accumulated.end(), std::make_move_iterator(next.begin()),
                           std::make_move_iterator(next.end()));
        return accumulated;
    }
    static std::vector<T> buildPartialBlock(std::vector<T> accumulated, T next) {
        accumulated.push_back(std::move(next));
        return accumulated;
    }

    template <class... Lists>
    static std::vector<T> buildBlock(Lists... lists) {
        std::vector<T> block;
        ((block = buildPartialBlock(std::move(block), std::move(lists))), ...);
        return block;
    }

    static std::vector<T> buildOptional(std::optional<std::vector<T>> section) {
        return section ? std::move(*section) : std::vector<T>{};
    }

    static std::vector<T> buildArray(std::vector<std::vector<T>> iterations) {
        std::vector<T> all;
        for (auto& list : iterations) all = buildPartialBlock(std::move(all), std::move(list));
        return all;
    }
};

}  // namespace mirevan
