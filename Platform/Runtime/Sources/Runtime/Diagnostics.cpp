#include <Runtime/Diagnostics.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace platform {
namespace {

const char* levelName(DiagnosticLevel level) {
    switch (level) {
        case DiagnosticLevel::error:
            return "error";
        case DiagnosticLevel::warning:
            return "warning";
        case DiagnosticLevel::info:
            return "info";
        case DiagnosticLevel::debug:
            return "debug";
    }
    return "?";
}

struct SinkHolder {
    std::mutex mutex;
    std::shared_ptr<const DiagnosticSink> sink;
};

SinkHolder& holder() {
    static auto* instance = new SinkHolder;  // never destroyed: reports may come during exit
    return *instance;
}

}  // namespace

void reportDiagnostic(DiagnosticLevel level, std::string_view message) {
    std::shared_ptr<const DiagnosticSink> sink;
    {
        std::lock_guard lock(holder().mutex);
        sink = holder().sink;
    }
    if (sink) {
        (*sink)(level, message);
        return;
    }
    std::string line = std::string("[") + levelName(level) + "] " + std::string(message) + "\n";
    std::fputs(line.c_str(), stderr);
}

void setDiagnosticSink(DiagnosticSink sink) {
    auto shared = sink ? std::make_shared<const DiagnosticSink>(std::move(sink)) : nullptr;
    std::lock_guard lock(holder().mutex);
    holder().sink = std::move(shared);
}

}  // namespace platform
