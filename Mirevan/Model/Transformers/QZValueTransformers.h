#pragma once

#include <Mirevan/Model/Transformers/QZValueMappingTransformer.h>

#include <string_view>

namespace mirevan {

inline constexpr std::string_view QZStringToWidgetTypeTransformerName = "QZStringToWidgetTypeTransformerName";
inline constexpr std::string_view QZStringToGenderTransformerName = "QZStringToGenderTransformerName";
inline constexpr std::string_view QZStringToContentTypeTransformerName =
    "QZStringToContentTypeTransformerName";
inline constexpr std::string_view QZStringToMediaTypeTransformerName = "QZStringToMediaTypeTransformerName";
inline constexpr std::string_view QZStringToBlurredTypeTransformerName =
    "QZStringToBlurredTypeTransformerName";
inline constexpr std::string_view QZStringToRerollTypeTransformerName = "QZStringToRerollTypeTransformerName";
inline constexpr std::string_view QZStringToSelectItemActionTransformerName =
    "QZStringToSelectItemActionTransformerName";
inline constexpr std::string_view QZStringToAgeGateStatusTransformerName =
    "QZStringToAgeGateStatusTransformerName";

// The app's named value transformers, looked up by the entities' key-path tables.
class QZValueTransformers {
public:
    // Registers every named transformer; runs at most once per process.
    static void registerAppTransformers();
    // The transformer registered under `name`; registers the app's transformers first when needed.
    // Throws std::out_of_range for an unknown name.
    static const QZValueMappingTransformer& transformer(std::string_view name);
};

}  // namespace mirevan
