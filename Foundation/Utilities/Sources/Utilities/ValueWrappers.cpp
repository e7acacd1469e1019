#include <Utilities/ValueWrappers.h>

#include <system_error>

namespace mirevan {

bool directoryExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}  // namespace mirevan
