#include <MirevanUIKit/Detail/FatalError.h>

#include <Logger/Logger.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace mirevan::uikit_detail {

void fatalError(std::string_view message) {
    Logger::logError(message, __FILE__, __func__, __LINE__);
    std::fprintf(stderr, "Fatal error: %s\n", std::string(message).c_str());
    std::abort();
}

}  // namespace mirevan::uikit_detail
