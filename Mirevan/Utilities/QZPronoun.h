#pragma once

#include <string_view>

namespace mirevan {

// The object layer's pronoun values; other integers can arrive and lie outside the enumeration.
enum class QZPronoun : int { unknown = 0, she = 1, he = 2, they = 3 };

// "unknown", "she", "he" or "they"; a value outside 0–3 is logged and reads as "unknown".
std::string_view technicalString(QZPronoun pronoun);

}  // namespace mirevan
