#include <Mirevan/Utilities/AttemptDelayProvider.h>

namespace mirevan {

double FibonacciDelayProvider::delay(std::int64_t attempt) const {
    if (attempt <= 0) return 0;
    double previous = 1;  // F(1)
    double current = 1;   // F(2)
    for (std::int64_t n = 1; n < attempt; ++n) {
        const double next = previous + current;
        previous = current;
        current = next;
    }
    return factor * current;
}

}  // namespace mirevan
