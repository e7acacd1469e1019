#include <CommonAssets/Detail/FatalError.h>

#include <Logger/Logger.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace mirevan::common_assets_detail {

void fatalError(std::string_view message) {
    LogError(std::string(message));
    std::fprintf(stderr, "Fatal error: %.*s\n", int(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace mirevan::common_assets_detail
