#include <Runtime/Task.h>

namespace platform {

bool isCancelled() {
    auto* context = detail::currentContext();
    return context && context->isCancelled();
}

void checkCancellation() {
    if (isCancelled()) throw CancellationError();
}

TaskPriority currentPriority() {
    auto* context = detail::currentContext();
    return context ? context->priority() : TaskPriority::medium;
}

}  // namespace platform
