#pragma once

#include <string>

namespace mirevan {

// The events the attribution providers are told about.
enum class AttributionEvent { signUp };

// The event's name as the providers receive it.
std::string attributionEventName(AttributionEvent event);

}  // namespace mirevan
