#pragma once

#include <CommonTypes/HexValue.h>
#include <CommonTypes/Identifier.h>
#include <Core/Coding.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

namespace StoreModel {
struct ProductCategory;
}

// One tile of the store front's carousel.
struct StoreFrontItemDTO {
    static constexpr std::string_view codingTypeName = "StoreFrontItemDTO";

    std::string id;
    std::string title;
    std::string subtitle;
    std::string previewUrl;
    std::string titleHex;
    std::vector<HexValue> titleBackgroundHex;
    std::vector<HexValue> backgroundHex;
    std::string categoryId;
    std::string rootCategoryKey;
    std::optional<std::int64_t> flatItemIndex;

    template <class Coder>
    void coding(Coder& c) {
        c("store_item_id", id);
        c("title", title);
        c("subtitle", subtitle);
        c("item_preview", previewUrl);
        c("title_hex", titleHex);
        c("title_background_hex", titleBackgroundHex);
        c("background_hex", backgroundHex);
        c("category_id", categoryId);
        c("root_category_key", rootCategoryKey);
        c("flat_item_index", flatItemIndex);
    }
};

// One category tile of the store front.
struct StoreFrontCategoryDTO {
    static constexpr std::string_view codingTypeName = "StoreFrontCategoryDTO";

    Identifier<StoreModel::ProductCategory> id;
    std::string name;
    std::string imageUrl;
    std::string rootCategoryKey;

    template <class Coder>
    void coding(Coder& c) {
        c("category_id", id);
        c("name", name);
        c("image_url", imageUrl);
        c("root_category_key", rootCategoryKey);
    }
};

// The answer of "store/storefront_v2". Read only.
struct StoreFrontDataDTO {
    static constexpr std::string_view codingTypeName = "StoreFrontDataDTO";

    std::vector<StoreFrontItemDTO> items;
    std::vector<StoreFrontCategoryDTO> categories;

    template <class Coder>
    void coding(Coder& c) {
        c("store_front_items", items);
        c("store_front_categories", categories);
    }
};

}  // namespace mirevan
