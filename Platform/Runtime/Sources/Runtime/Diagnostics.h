#pragma once

#include <functional>
#include <string_view>

namespace platform {

enum class DiagnosticLevel { error, warning, info, debug };

using DiagnosticSink = std::function<void(DiagnosticLevel, std::string_view)>;

// Reports a condition the platform layers recovered from (a corrupt file moved aside, a continuation
// resumed twice). Safe from any thread; the sink is called on the reporting thread.
void reportDiagnostic(DiagnosticLevel level, std::string_view message);

// Replaces the sink; an empty function restores the default, which writes to stderr.
void setDiagnosticSink(DiagnosticSink sink);

}  // namespace platform
